/*
 * Starts the analytics services in a fixed order and then reports the launch.
 */
#include "online/analytics/AnalyticsManager.h"

#include "engine/reflection/Reflect.h"
#include "game/campaign/ChallengeManager.h"
#include "online/analytics/Analytics.h"
#include "online/analytics/AnalyticsV2.h"
#include "online/analytics/Attribution.h"

ULVARO_REGISTER(AnalyticsManager);

void AnalyticsManager::Describe(Engine::TypeBuilder<AnalyticsManager>& type) {
    type.Base<ManagerBase>().Field("environment", &AnalyticsManager::environment);
}

void AnalyticsManager::WhenStarted() {
    Analytics::Initialize();
    // This step opens the hub, so an event logged through it before this point is dropped.
    AnalyticsV2::InitializeEventSdk();
    Attribution::Initialize();
    AnalyticsV2::RegisterAppLaunch(ChallengeManager::Player());
}
