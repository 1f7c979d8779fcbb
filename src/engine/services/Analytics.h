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

/// The desktop's or the phone's notices, shown at a time even when the game is not running.
class Notifier {
public:
    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        int importance = 3;
    };

    struct Notice {
        std::string channelId;
        std::string title;
        std::string text;
        std::string smallIcon;
        std::string largeIcon;
        /// Seconds since 1970 began, on the machine's clock.
        double fireTime = 0;
    };

    virtual ~Notifier() = default;

    virtual void RegisterChannel(const Channel& channel) = 0;
    virtual void Schedule(const Notice& notice) = 0;
    /// Withdraws every notice of the game that has not been shown yet.
    virtual void CancelAll() = 0;
};

}  // namespace Engine
