#pragma once

#include "ui/shell/PopupDisplay.h"

class ToggleSettingDisplay;

/// The settings popup. Every tap takes effect at once.
class SettingsDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<SettingsDisplay>& type);

    /// Closes the popup when it is up, and otherwise displays it.
    void ToggleSettings();

    void OnTapToggleSFX();
    void OnTapToggleMusic();
    void OnTapToggleAdsOnData();
    /// Goes on to the next level, and from the highest to the lowest.
    void OnTapToggleQuality();
    void OnTapClose() { Close(); }

private:
    void OnDisplay() override { ShowValues(); }

    void ShowValues();
    void ApplyChange();

    Engine::Ref<ToggleSettingDisplay> musicSettingDisplay;
    Engine::Ref<ToggleSettingDisplay> sfxSettingDisplay;
    Engine::Ref<ToggleSettingDisplay> qualitySettingsDisplay;
    Engine::Ref<ToggleSettingDisplay> adOnDataSettingsDisplay;
};
