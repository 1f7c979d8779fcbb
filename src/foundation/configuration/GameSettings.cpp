/*
 * Carries out the sign-in flags and the telling of listeners for the settings. The flags are kept
 * as bits in `signedIn`: signing in adds some, signing out removes some, and the query tests for
 * them. The two Trigger methods pass one callback to each list of listeners.
 */
#include "foundation/configuration/GameSettings.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Print.h"
#include "foundation/localization/Language.h"

namespace {

// A scoped enum has no bit operators, so the flags are combined as unsigned numbers and cast back.
unsigned Bits(GameSettings::SignInOptions services) {
    return static_cast<unsigned>(services);
}

}  // namespace

ULVARO_REGISTER(GameSettings);

void Describe(Engine::EnumBuilder<GameSettings::Quality>& type) {
    type.Names({"Low", "Medium", "High"});
}

void Describe(Engine::EnumBuilder<GameSettings::SignInOptions>& type) {
    type.Flags().Value("GameServices", GameSettings::SignInOptions::GameServices);
}

void GameSettings::Describe(Engine::TypeBuilder<GameSettings>& type) {
    type.Field("sfx", &GameSettings::sfx)
        .Field("music", &GameSettings::music)
        .Field("adsOnData", &GameSettings::adsOnData)
        .Field("language", &GameSettings::language)
        .Field("quality", &GameSettings::quality)
        .Field("deviceLanguage", &GameSettings::deviceLanguage)
        .Field("analytics", &GameSettings::analytics)
        .Field("signedIn", &GameSettings::signedIn);
}

void GameSettings::SetSignedIn(SignInOptions services) {
    signedIn = static_cast<SignInOptions>(Bits(signedIn) | Bits(services));
    TriggerSignInUpdateListeners();
}

void GameSettings::SetSignedOut(SignInOptions services) {
    // Clears the given bits and keeps the others. With 1 stored and GameServices given, 1 & ~1 is
    // 0, which is None and is logged as "0".
    signedIn = static_cast<SignInOptions>(Bits(signedIn) & ~Bits(services));
    const std::string left = signedIn == SignInOptions::None ? "0" : Engine::Value::Of(signedIn).ToText();
    Print::Log("Signed in status is now " + left);
}

bool GameSettings::IsSignedIn(SignInOptions services) const {
    // One shared bit is not enough: the comparison demands all that were asked for. Asking for
    // None gives 0 == 0, which is true.
    return (Bits(signedIn) & Bits(services)) == Bits(services);
}

void GameSettings::TriggerGameSettingsUpdatedListeners() const {
    updated.Trigger(&GameSettingsUpdatedListener::OnGameSettingsUpdated);
}

void GameSettings::TriggerSignInUpdateListeners() const {
    signInUpdated.Trigger(&SignInUpdateListener::OnSignInUpdate);
}
