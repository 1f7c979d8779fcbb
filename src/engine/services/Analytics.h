#pragma once

#include <string>
#include <string_view>

#include "engine/storage/JsonValue.h"

namespace Engine {

/// The analytics services that the game reports to, apart from its own backend.
enum class AnalyticsSdk { Statistics, Attribution, Database, EventSdk, Social };

/// Takes each call that the game makes of an analytics service: the call's name, the event's name where it has one,
/// and exactly what the call was handed. It never throws, and never makes the caller wait.
class AnalyticsSinks {
public:
    virtual ~AnalyticsSinks() = default;

    virtual void Record(AnalyticsSdk sdk, std::string_view call, std::string_view name, JsonValue parameters) = 0;
    /// The attribution service's id of this installation, the same at every start.
    virtual std::string InstallId() = 0;
};

}  // namespace Engine
