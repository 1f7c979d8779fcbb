#pragma once

#include "foundation/configuration/Configurable.h"
#include "foundation/core/Manager.h"

/// Starts the analytics services when the game starts, and opens the hub. It comes first among the managers, so that
/// no event of another manager's start is lost.
class AnalyticsManager : public Manager<AnalyticsManager> {
public:
    static void Describe(Engine::TypeBuilder<AnalyticsManager>& type);

    /// The event service's environment: 0 production, 1 development.
    Fodrel::Configurable environment;

private:
    void WhenStarted() override;
};
