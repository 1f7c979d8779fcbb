#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/services/GameServices.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/core/Testable.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/persistence/Recorder.h"

namespace Engine {
struct Picture;
}

struct SaveHoldings;

/// Writes the cloud blob into the backend account's private data under "saveData", with the date.
class BackendRecorder : public Engine::Component, public Cassette::PersistenceManager::Recorder {
public:
    struct SaveData {
        static void Describe(Engine::TypeBuilder<SaveData>& type);

        /// The blob's JSON text.
        std::string data;
        /// Milliseconds since the year 1 began, on the backend's clock in the device's time zone.
        std::int64_t date = 0;
    };

    static void Describe(Engine::TypeBuilder<BackendRecorder>& type);

    /// The write's outcome is not awaited.
    void OnRecord() override;
    SaveData MakeSaveData() const;
    /// Nothing in the game calls it.
    std::string GetSaveDataString() const;
};

/// What a cloud load must tell the run that it reloads into: the reloaded run skips its start-up check once.
struct CloudLoadState {
    bool dontCheckOnLoad = false;
};

/// Keeps the cloud blob as the game services' saved game "UlvaroSave", with this device's marker as its description,
/// the play time and a cover from the screen. A cloud copy never replaces progress of this installation's that the
/// cloud does not hold: it loads on its own only where everything here was in the version last shared, and where both
/// have progress since, or they never shared one, the player chooses, seeing what each holds.
class GameServicesRecorder : public Engine::Component,
                             public GameSettings::SignInUpdateListener,
                             public Cassette::PersistenceManager::Recorder,
                             public Zekko::Testable {
public:
    static constexpr const char* saveName = "UlvaroSave";

    static void Describe(Engine::TypeBuilder<GameServicesRecorder>& type);

    void OnSignInUpdate() override;
    void OnRecord() override;
    void Check();
    /// Reloads the first scene, replacing everything.
    void Reload();
    /// Nothing in the game calls it.
    void ShowSelectUI();

    /// The cover: at most 512 pixels wide and 350/512 as high, from the band 7 % below the top of the screen.
    static Engine::Picture GetScreenshot(const Engine::Picture& screen);

    std::string strangenessOnLoad;

private:
    void WhenStarted() override;
    void WhenDestroyed() override;
    void OnGameOpened(const Engine::BackendResult<Engine::SavedGameMetadata>& opened);
    /// With the cloud's bytes at hand: which copy holds what the other lacks.
    void Decide(const Engine::SavedGameMetadata& game, const std::string& cloudBytes);
    void RequestOverride(const Engine::SavedGameMetadata& game, const std::string& cloudBytes,
                         const SaveHoldings& cloud, const SaveHoldings& local);
    void LoadGameData(const Engine::SavedGameMetadata& game, const std::string& bytes, const SaveHoldings& holdings);
    void SaveGame(const Engine::SavedGameMetadata& game, const std::string& bytes);
    Engine::Routine CommitWithCover(Engine::SavedGameMetadata game, Engine::SavedGameUpdate update, std::string bytes);
    Cassette::PersistenceManager* Persistence();
    std::int64_t LocalPlayMilliseconds() const;

    bool listening = false;
};

/// The legacy recorder of an older database service. It sends and fetches nothing; what remains is its bookkeeping.
class DatabaseRecorder : public Cassette::Recorder {
public:
    static constexpr const char* lastRecordedKey = "LastRecorded_Key";

    static void Describe(Engine::TypeBuilder<DatabaseRecorder>& type);

    void OnInitialize() override {}
    void Load() override;
    void Record() override;
    void OnSearchForNewData() override;
    void OnTapLoad();
    void OnTapIgnore();

    bool autoRecord = true;
    float autoRecordInterval = 86400;
    Engine::Ref<Engine::Node> dataFoundDisplay;
    std::string adId;
    bool requestingAdId = false;
    std::map<std::string, std::string> cachedData;

private:
    void WhenStarted() override;
    void RequestAdId();
};
