/*
 * Connects the settings with the LanguageManager when the game starts. Initialize finds that
 * manager; AfterInitialized, which needs it, then takes either the device's language, reported
 * back through OnAutoTranslated, or the stored one through SetLanguage.
 */
#include "foundation/localization/LocalizationManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/configuration/SettingsManager.h"
#include "foundation/localization/Language.h"

namespace {

GameSettings& Settings() {
    return *SettingsManager::Instance()->gameSettings;
}

}  // namespace

ULVARO_REGISTER(LocalizationManager);

void LocalizationManager::Describe(Engine::TypeBuilder<LocalizationManager>& type) {
    type.Base<ManagerBase>().Method("SetLanguage", &LocalizationManager::SetLanguage);
}

void LocalizationManager::Initialize() {
    Manager::Initialize();
    languageManager = GetNode().Find<Redadaz::LanguageManager>();
}

void LocalizationManager::AfterInitialized() {
    // Must come before the translation below, or the language taken from the device would not
    // reach the settings.
    languageManager->AddAutoTranslateListener(this);
    if (Settings().deviceLanguage) {
        languageManager->TranslateToDeviceLanguage();
    } else {
        SetLanguage(Settings().language);
    }
}

void LocalizationManager::SetLanguage(Engine::Ref<Redadaz::Language> language) {
    Settings().language = language;
    Settings().deviceLanguage = false;
    languageManager->SetLanguage(language);
}

void LocalizationManager::OnAutoTranslated(Engine::Ref<Redadaz::Language> language) {
    // The deviceLanguage setting is left alone, so the game goes on following the device.
    Settings().language = language;
}
