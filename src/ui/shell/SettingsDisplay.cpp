/*
 * Shows the player's settings in a popup and changes them. Each toggle handler writes a new value
 * into the shared GameSettings and then calls ApplyChange, which redraws all four rows and applies
 * the sound settings. The popup keeps no copy of a value, so opening it also reads them afresh.
 */
#include "ui/shell/SettingsDisplay.h"

#include "engine/reflection/Reflect.h"
#include "foundation/configuration/SettingsManager.h"
#include "foundation/core/Numbers.h"
#include "ui/shell/ToggleSettingDisplay.h"

namespace {

// Must equal the number of quality levels, counted from 0, or the cycle would miss a level or
// reach one that does not exist.
constexpr int kQualityLevels = 3;

GameSettings& Settings() {
    return *SettingsManager::Instance()->gameSettings;
}

}  // namespace

ULVARO_REGISTER(SettingsDisplay);

void SettingsDisplay::Describe(Engine::TypeBuilder<SettingsDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("musicSettingDisplay", &SettingsDisplay::musicSettingDisplay)
        .Field("sfxSettingDisplay", &SettingsDisplay::sfxSettingDisplay)
        .Field("qualitySettingsDisplay", &SettingsDisplay::qualitySettingsDisplay)
        .Field("adOnDataSettingsDisplay", &SettingsDisplay::adOnDataSettingsDisplay)
        .Method("ToggleSettings", &SettingsDisplay::ToggleSettings)
        .Method("OnTapToggleSFX", &SettingsDisplay::OnTapToggleSFX)
        .Method("OnTapToggleMusic", &SettingsDisplay::OnTapToggleMusic)
        .Method("OnTapToggleAdsOnData", &SettingsDisplay::OnTapToggleAdsOnData)
        .Method("OnTapToggleQuality", &SettingsDisplay::OnTapToggleQuality)
        .Method("OnTapClose", &SettingsDisplay::OnTapClose);
}

void SettingsDisplay::ToggleSettings() {
    IsDisplayed() ? Close() : Display();
}

void SettingsDisplay::OnTapToggleSFX() {
    Settings().SetSFX(!Settings().sfx);
    ApplyChange();
}

void SettingsDisplay::OnTapToggleMusic() {
    Settings().SetMusic(!Settings().music);
    ApplyChange();
}

void SettingsDisplay::OnTapToggleAdsOnData() {
    Settings().SetAdsOnData(!Settings().adsOnData);
    ApplyChange();
}

void SettingsDisplay::OnTapToggleQuality() {
    // 0 leads to 1 and 1 to 2, while 2 gives 3, which wraps round to 0.
    const int next = Core::Cycle(static_cast<int>(Settings().quality) + 1, kQualityLevels);
    Settings().SetQuality(static_cast<GameSettings::Quality>(next));
    ApplyChange();
}

// The switches use the bool overload, which picks panel 0 or 1. The quality is itself the panel
// index, so its panels must lie in the order of the levels.
void SettingsDisplay::ShowValues() {
    sfxSettingDisplay->UpdateDisplayValue(Settings().sfx);
    musicSettingDisplay->UpdateDisplayValue(Settings().music);
    qualitySettingsDisplay->UpdateDisplayValue(static_cast<int>(Settings().quality));
    adOnDataSettingsDisplay->UpdateDisplayValue(Settings().adsOnData);
}

void SettingsDisplay::ApplyChange() {
    ShowValues();
    SettingsManager::Instance()->ApplySoundSettings();
}
