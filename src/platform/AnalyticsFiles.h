#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/services/Analytics.h"

namespace Platform {

/// Stands in for the analytics services with one file of JSON lines each, in a folder of the player's data: a line for
/// each call, with its time, the call, the event's name and what it was handed. Lines are written in batches on the
/// worker; a file that has grown past its limit is moved aside to a single `.1` copy. A write that fails is logged
/// once and the lines are dropped: reporting never breaks play.
class AnalyticsFiles : public Engine::AnalyticsSinks {
public:
    static constexpr std::size_t kRotateBytes = std::size_t{4} << 20;

    explicit AnalyticsFiles(std::string folder, std::size_t rotateBytes = kRotateBytes);

    void Record(Engine::AnalyticsSdk sdk, std::string_view call, std::string_view name,
                Engine::JsonValue parameters) override;
    std::string InstallId() override;

    /// The file of one service.
    std::string PathOf(Engine::AnalyticsSdk sdk) const;

private:
    struct State;

    std::shared_ptr<State> state;
};

}  // namespace Platform
