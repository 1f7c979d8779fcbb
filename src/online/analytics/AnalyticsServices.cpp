/*
 * Passes records to the platform's provided sinks object, which it looks up on each call instead
 * of keeping a pointer that could go stale.
 */
#include "online/analytics/AnalyticsServices.h"

#include "engine/base/Shared.h"

namespace AnalyticsServices {

void Call(Engine::AnalyticsSdk sdk, std::string_view call, std::string_view name, Engine::JsonValue parameters) {
    if (auto* sinks = Engine::Provided<Engine::AnalyticsSinks>()) {
        sinks->Record(sdk, call, name, std::move(parameters));
    }
}

std::string InstallId() {
    auto* sinks = Engine::Provided<Engine::AnalyticsSinks>();
    return sinks != nullptr ? sinks->InstallId() : std::string();
}

}  // namespace AnalyticsServices
