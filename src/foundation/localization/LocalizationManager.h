#pragma once

#include "foundation/core/Manager.h"
#include "foundation/localization/LanguageManager.h"

/// Starts the game in the device's language or in the one that the player chose, and records that choice in the
/// settings. It works through the `LanguageManager` beside it.
class LocalizationManager : public Manager<LocalizationManager>,
                            public Redadaz::LanguageManager::AutoTranslateListener {
public:
    static void Describe(Engine::TypeBuilder<LocalizationManager>& type);

    void Initialize() override;
    void AfterInitialized() override;

    /// The player's choice, which ends following the device.
    void SetLanguage(Engine::Ref<Redadaz::Language> language);
    void OnAutoTranslated(Engine::Ref<Redadaz::Language> language) override;

private:
    Engine::Ref<Redadaz::LanguageManager> languageManager;
};
