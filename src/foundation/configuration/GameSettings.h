/*
 * Holds the player's settings as public fields, with setters that pass a change on to listeners.
 * The setters for sound, ads, language and quality share Change, which tells the settings
 * listeners; the sign-in state has its own methods and its own list of listeners. Code that writes
 * a field directly tells nobody.
 */
#pragma once

#include "engine/base/Listeners.h"
#include "engine/content/Asset.h"

namespace Redadaz {
class Language;
}

/// The player's settings, saved like any persistent. Every setter tells the listeners, even of a value that stays.
class GameSettings : public Engine::Asset {
public:
    enum class Quality { Low, Medium, High };
    /// Flags.
    enum class SignInOptions { None = 0, GameServices = 1 };

    class GameSettingsUpdatedListener {
    public:
        virtual ~GameSettingsUpdatedListener() = default;
        virtual void OnGameSettingsUpdated() = 0;
    };

    // Kept apart from the settings listener: a sign-in triggers only this one, and a setter built
    // on Change only the other.
    class SignInUpdateListener {
    public:
        virtual ~SignInUpdateListener() = default;
        virtual void OnSignInUpdate() = 0;
    };

    static void Describe(Engine::TypeBuilder<GameSettings>& type);

    // Does nothing; SettingsManager calls it at the start, before it reads the settings.
    void Initialize() {}

    void SetSFX(bool isOn) { Change(sfx, isOn); }
    void SetMusic(bool isOn) { Change(music, isOn); }
    void SetAdsOnData(bool isOn) { Change(adsOnData, isOn); }
    // Changes `language` alone; `deviceLanguage` is a separate field and keeps its value.
    void SetLanguage(Engine::Ref<Redadaz::Language> chosen) { Change(language, chosen); }
    void SetQuality(Quality chosen) { Change(quality, chosen); }

    void SetSignedIn(SignInOptions services);
    /// Tells no listener.
    void SetSignedOut(SignInOptions services);
    /// Whether the player is signed in to all of them.
    bool IsSignedIn(SignInOptions services) const;

    void AddGameSettingsUpdatedListener(Engine::Ref<GameSettingsUpdatedListener> listener) { updated.Add(listener); }
    void RemoveGameSettingsUpdatedListener(Engine::Ref<GameSettingsUpdatedListener> listener) {
        updated.Remove(listener);
    }
    void TriggerGameSettingsUpdatedListeners() const;
    void AddSignInUpdateListener(Engine::Ref<SignInUpdateListener> listener) { signInUpdated.Add(listener); }
    void RemoveSignInUpdateListener(Engine::Ref<SignInUpdateListener> listener) { signInUpdated.Remove(listener); }
    void TriggerSignInUpdateListeners() const;

    bool sfx = false;
    bool music = false;
    bool adsOnData = false;
    Engine::Ref<Redadaz::Language> language;
    Quality quality = Quality::High;
    /// Follow the device at each start, until the player chooses a language.
    bool deviceLanguage = true;
    bool analytics = true;
    SignInOptions signedIn = SignInOptions::None;

private:
    template <class T>
    void Change(T& setting, T value) {
        // Stored before the listeners run, since they get no argument and have to read the new
        // value from the settings.
        setting = value;
        TriggerGameSettingsUpdatedListeners();
    }

    // Describe names neither of these two lists, unlike the fields above.
    Engine::Listeners<GameSettingsUpdatedListener> updated;
    Engine::Listeners<SignInUpdateListener> signInUpdated;
};

void Describe(Engine::EnumBuilder<GameSettings::Quality>& type);
void Describe(Engine::EnumBuilder<GameSettings::SignInOptions>& type);
