#pragma once

#include "foundation/configuration/GameSettings.h"
#include "foundation/core/Manager.h"

/// Hears the settings once at each start. The application provides it, for the analytics.
class SettingsReporter {
public:
    virtual ~SettingsReporter() = default;
    virtual void RegisterSettings(const GameSettings& settings) = 0;
};

/// Holds the settings for everybody, and switches the sound sets by them.
class SettingsManager : public Manager<SettingsManager> {
public:
    static void Describe(Engine::TypeBuilder<SettingsManager>& type);

    void ApplySettings() { ApplySoundSettings(); }
    void ApplySoundSettings();

    Engine::Ref<GameSettings> gameSettings;

private:
    void WhenStarted() override;
};
