#pragma once

#include <string_view>

#include "engine/services/Analytics.h"

/// The calls that the hub makes of each analytics service. Each is one record for the service that the platform
/// provides; without one, nothing happens.
namespace AnalyticsServices {

void Call(Engine::AnalyticsSdk sdk, std::string_view call, std::string_view name, Engine::JsonValue parameters);
/// The attribution service's id of this installation, or empty without a service.
std::string InstallId();

}  // namespace AnalyticsServices
