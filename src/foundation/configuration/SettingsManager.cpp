/*
 * At the start, initialises the settings, switches the sound sets by them and then hands them to
 * the reporter, if one is provided. `gameSettings` has to be set before that, since every step
 * uses it.
 */
#include "foundation/configuration/SettingsManager.h"

#include "engine/base/Letters.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/audio/NoiseManager.h"
#include "foundation/audio/NoiseSet.h"

ULVARO_REGISTER(SettingsManager);

void SettingsManager::Describe(Engine::TypeBuilder<SettingsManager>& type) {
    type.Base<ManagerBase>().Field("gameSettings", &SettingsManager::gameSettings);
}

void SettingsManager::ApplySoundSettings() {
    for (const auto& set : Brumo::NoiseManager::GetNoiseSets()) {
        const std::string name = Engine::ToLower(set->Name());
        // The end of the lowered name decides: "MenuSFX" follows `sfx`, and a set with neither
        // ending keeps its state.
        if (name.ends_with("sfx")) {
            set->ChangeActive(gameSettings->sfx);
        } else if (name.ends_with("music")) {
            set->ChangeActive(gameSettings->music);
        }
    }
}

void SettingsManager::WhenStarted() {
    gameSettings->Initialize();
    ApplySoundSettings();
    if (auto* reporter = Engine::Provided<SettingsReporter>()) {
        reporter->RegisterSettings(*gameSettings);
    }
}
