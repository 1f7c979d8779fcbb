/*
 * Drives the cloud save from sign-in to commit, load or question, against a fake game service that
 * answers when a test tells it to. A test shapes the cloud's save, marker and version numbers,
 * starts a check by signing in or by hand, then alternates answers with game time, because each
 * step of the recorder waits for one or the other. The outcome is read from the number of commits,
 * the coin balance, the device marker and the popup. The state that holds back recording during a
 * load is shared, so it can be followed across the reload.
 */
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/storage/Json.h"
#include "engine/storage/JsonValue.h"
#include "engine/storage/Preferences.h"
#include "online/services/CloudSaveRecorders.h"
#include "online/services/DataFoundPopupDisplay.h"
#include "online/services/GameServicesManager.h"
#include "profile/persistence/SavedItems.h"
#include "profile/persistence/Strangeness.h"
#include "support/FakeGameServices.h"
#include "support/GameTest.h"
#include "ui/shell/UIManager.h"

namespace {

using Cassette::Strangeness;

constexpr std::int64_t kTwoHours = 2LL * 3600 * 1000;

// A new profile holds 100 coins, and the tests tell a loaded save from the local one by a
// different balance.
class CloudSaveTest : public GameTest {
protected:
    // Provide hands back the installed fake, so the fixture scripts the same object that the game
    // talks to.
    CloudSaveTest() : services(Engine::Provide<Engine::GameServices>(std::make_shared<FakeGameServices>())) {}

    static Cassette::PersistenceManager& Persistence() {
        return At<Cassette::PersistenceManager>("Managers/Persistence");
    }
    // Sits on the same node as the persistence manager, hence the same path.
    static GameServicesRecorder& Recorder() { return At<GameServicesRecorder>("Managers/Persistence"); }

    /// Signs in, which starts the recorder's check a second later, and lets the answers and the cover's wait pass.
    void SignInAndSettle() {
        GameServicesManager::Instance()->SignIn();
        // Six rounds of answering and waiting half a second give 3 s of game time, which spans the
        // check's delay and the requests that follow one another.
        for (int i = 0; i < 6; ++i) {
            services.Answer();
            Play("wait 0.5");
        }
    }

    /// A cloud save as another device, or this one, would have made it: this profile with another coin balance.
    void PutCloudSave(const std::string& marker, std::int64_t playedMs, int coins) {
        const std::string before = Play("balance coin");
        // The balance is moved to the wanted amount, the bytes are taken, and the balance is moved
        // back. With 100 coins held and 999 wanted, 899 are given and then -899, so the local
        // profile ends at 100 again.
        Play("give coin " + std::to_string(coins - std::stoi(before)) + "\nwait 0.5");
        const std::string bytes = Persistence().GetByteSaveInformation();
        Play("give coin " + std::to_string(std::stoi(before) - coins) + "\nwait 0.5");
        // Replaces the whole entry, version included. A test that needs a later version or a base
        // version must set it after this call.
        services.saves[GameServicesRecorder::saveName] = {.metadata = {.fileName = GameServicesRecorder::saveName,
                                                                       .isOpen = true,
                                                                       .playedMilliseconds = playedMs,
                                                                       .description = marker,
                                                                       .coverImageUrl = "",
                                                                       .version = 1},
                                                          .bytes = bytes,
                                                          .coverPng = {}};
    }

    static int Coins(const std::string& printed) { return std::stoi(printed); }

    FakeGameServices& services;
};

}  // namespace

TEST_F(CloudSaveTest, AFirstSignInWithNoSavedGameSavesTheBlobUnderThisDevicesMarker) {
    SignInAndSettle();
    ASSERT_EQ(services.commits, 1);
    const auto& save = services.saves.at(GameServicesRecorder::saveName);
    EXPECT_EQ(save.metadata.description, Strangeness::StrangenessValue());
    // The blob as it was then: the settings and the profile, whose last update time has moved on since.
    const std::string blob = Cassette::DecodeUtf16Le(save.bytes);
    // The settings come first under id 1 and the profile follows under id 2. The data of each is
    // JSON text inside a JSON string, hence the escaped quotes.
    EXPECT_TRUE(blob.starts_with(R"({"savedItems":[{"id":1,"data":"{\"sfx\")")) << blob.substr(0, 80);
    EXPECT_NE(blob.find(R"({"id":2,"data":"{\"playerId\")"), std::string::npos);
    EXPECT_GE(save.metadata.playedMilliseconds, 0);
}

// The play time is long and the balance differs, so taking this save for a real one would show a
// question or 999 coins. Instead the device commits its own state and keeps its 100.
TEST_F(CloudSaveTest, ADescriptionOfBlanksCountsAsNoSavedGame) {
    PutCloudSave(" \t ", kTwoHours, 999);
    SignInAndSettle();
    EXPECT_EQ(services.commits, 1);
    EXPECT_EQ(Coins(Play("balance coin")), 100);
}

TEST_F(CloudSaveTest, ANewerCloudVersionLoadsAloneOnlyWhereThisDeviceHasNothingSinceTheVersionLastShared) {
    SignInAndSettle();
    ASSERT_EQ(services.commits, 1);
    // Kept to compare after the reload, when the loaded profile comes from an installation with
    // another marker.
    const std::string marker = Strangeness::StrangenessValue();
    // Another installation of the account plays on from version 1, longer or not: the play time decides nothing.
    PutCloudSave("Zz9Yy8Xx7W", 1, 777);
    services.saves.at(GameServicesRecorder::saveName).metadata.version = 2;
    // Version 2 built on version 1 says that the other installation continued from what this
    // device had committed, so loading it loses nothing here.
    services.saves.at(GameServicesRecorder::saveName).metadata.baseVersion = 1;
    Recorder().Check();
    // Small steps stop the loop as soon as the load has begun, before the reload clears the flag.
    // The limit is 100 steps of 0.05 s, or 5 s.
    for (int step = 0; step < 100 && !Engine::Shared<CloudLoadState>().dontCheckOnLoad; ++step) {
        services.Answer();
        Play("wait 0.05");
    }
    ASSERT_TRUE(Engine::Shared<CloudLoadState>().dontCheckOnLoad);
    // Until the reload the old scene records nothing over the loaded save.
    Play("give coin 5\nwait 0.5\nwait 1");
    services.Answer();
    Play("wait 2");
    services.Answer();
    EXPECT_EQ(Coins(Play("balance coin")), 777);
    // Still the commit of the first sign-in: the load wrote nothing back to the cloud.
    EXPECT_EQ(services.commits, 1);
    EXPECT_FALSE(Engine::Shared<CloudLoadState>().dontCheckOnLoad);
    // The installation keeps its own marker: loading another's save does not make the two one device.
    EXPECT_EQ(Strangeness::StrangenessValue(), marker);
    // Now it shares version 2: its next record saves over it, asking nothing.
    Play("give coin 5\nwait 0.5");
    Recorder().Check();
    for (int i = 0; i < 4; ++i) {
        services.Answer();
        Play("wait 0.5");
    }
    EXPECT_EQ(services.commits, 2);
    EXPECT_EQ(services.lastUpdate.description, marker);
    // The cloud held version 2, so the commit made on top of it becomes version 3.
    EXPECT_EQ(services.saves.at(GameServicesRecorder::saveName).metadata.version, 3);
}

TEST_F(CloudSaveTest, WhereBothHaveProgressSinceTheVersionLastSharedThePlayerIsAskedAndKeepBecomesTheNextVersion) {
    SignInAndSettle();
    ASSERT_EQ(services.commits, 1);
    const std::string marker = Strangeness::StrangenessValue();
    // Progress since version 1 on this side: 100 + 250 = 350 coins. Together with the cloud's
    // version 2 this makes two branches from the same base, which the recorder does not settle by
    // itself.
    Play("give coin 250\nwait 0.5");
    PutCloudSave("Zz9Yy8Xx7W", kTwoHours, 331);
    // A reference to the stored entry, so the checks after the commit read what the commit wrote
    // there.
    auto& save = services.saves.at(GameServicesRecorder::saveName);
    save.metadata.version = 2;
    save.metadata.baseVersion = 1;
    // A copy that this installation's commit left beside a newer version earlier, and one of another's.
    save.metadata.conflicts = {{.id = "MINE", .baseVersion = 1, .description = marker},
                               {.id = "THEIRS", .baseVersion = 1, .description = "Zz9Yy8Xx7W"}};
    Recorder().Check();
    for (int i = 0; i < 4; ++i) {
        services.Answer();
        Play("wait 0.5");
    }
    auto& popup = *UIManager::Instance()->FindPopup<DataFoundPopupDisplay>();
    ASSERT_TRUE(popup.IsDisplayed());
    // While the question is open, nothing has been written beyond the first commit.
    EXPECT_EQ(services.commits, 1);
    EXPECT_TRUE(popup.cloudHoldsText->GetText().starts_with("Saved game: level 1, 331 coins\n2025-01-06"))
        << popup.cloudHoldsText->GetText();
    EXPECT_TRUE(popup.localHoldsText->GetText().starts_with("This device: level 1, 350 coins\n2025-01-06"))
        << popup.localHoldsText->GetText();
    // Keeping this device's state takes two taps, the choice and its confirmation; the commit
    // follows the second.
    popup.OnTapKeepNew();
    Play("wait 0.6");
    popup.OnTapConfirmNew();
    Play("wait 1");
    services.Answer();
    ASSERT_EQ(services.commits, 2);
    EXPECT_EQ(save.metadata.version, 3);
    // The new version names 2 as its base, the cloud version that the player chose to replace.
    EXPECT_EQ(save.metadata.baseVersion, 2);
    // The commit resolves the copy that carries this installation's marker. The other
    // installation's copy stays, since it may hold progress that this device has not seen.
    EXPECT_EQ(services.lastUpdate.resolves, std::vector<std::string>{"MINE"});
    ASSERT_EQ(save.metadata.conflicts.size(), 1U);
    EXPECT_EQ(save.metadata.conflicts.front().id, "THEIRS");
    EXPECT_EQ(Coins(Play("balance coin")), 350);
}

TEST_F(CloudSaveTest, ACommitWhoseAnswerNeverCameIsKnownAtTheNextCheckAsThisInstallationsOwn) {
    SignInAndSettle();
    Play("give coin 20\nwait 0.5");
    Recorder().Check();
    // Answers the check's request. The wait then lets the recorder send its commit, whose own
    // answer is still outstanding.
    services.Answer();
    Play("wait 1");
    ASSERT_EQ(services.commits, 2);
    // The server took the commit, and the game lost its answer.
    services.Drop();
    Play("give coin 3\nwait 0.5");
    Recorder().Check();
    for (int i = 0; i < 4; ++i) {
        services.Answer();
        Play("wait 0.5");
    }
    // The cloud is one version ahead of what the game knows, but the save carries this
    // installation's marker, so there is nothing to ask.
    EXPECT_FALSE(UIManager::Instance()->FindPopup<DataFoundPopupDisplay>()->IsDisplayed());
    EXPECT_EQ(services.commits, 3);
    EXPECT_EQ(services.saves.at(GameServicesRecorder::saveName).metadata.version, 3);
    // 100 + 20 + 3: the local balance went on without a load.
    EXPECT_EQ(Coins(Play("balance coin")), 123);
}

// Nothing has been shared between this installation and the cloud yet, so a save with another
// marker leads to the question even on the first sign-in.
TEST_F(CloudSaveTest, ASaveFromAnotherDeviceAsksAndKeepNewSavesThisDevicesState) {
    PutCloudSave("Zz9Yy8Xx7W", kTwoHours, 555);
    SignInAndSettle();
    auto& popup = *UIManager::Instance()->FindPopup<DataFoundPopupDisplay>();
    ASSERT_TRUE(popup.IsDisplayed());
    EXPECT_EQ(services.commits, 0);
    popup.OnTapKeepNew();
    Play("wait 0.6");
    // Cancelling the confirmation returns to the choice without a commit, and the same choice can
    // be made again.
    popup.OnTapCancel();
    Play("wait 0.6");
    EXPECT_EQ(services.commits, 0);
    popup.OnTapKeepNew();
    Play("wait 0.6");
    popup.OnTapConfirmNew();
    Play("wait 1");
    services.Answer();
    EXPECT_FALSE(popup.IsDisplayed());
    ASSERT_EQ(services.commits, 1);
    EXPECT_EQ(services.saves.at(GameServicesRecorder::saveName).metadata.description, Strangeness::StrangenessValue());
    EXPECT_EQ(Coins(Play("balance coin")), 100);
}

TEST_F(CloudSaveTest, ABlobThatDoesNotReadChangesNothingAdoptsNoMarkerAndDoesNotReload) {
    PutCloudSave("Zz9Yy8Xx7W", kTwoHours, 555);
    // The metadata stays valid, so the save is still offered. The currencies are a number here,
    // which the profile cannot read, so the failure comes at the load itself.
    services.saves.at(GameServicesRecorder::saveName).bytes =
        Cassette::EncodeUtf16Le(R"({"savedItems":[{"id":2,"data":"{\"currencies\":7}"}]})");
    const std::string marker = Strangeness::StrangenessValue();
    SignInAndSettle();
    UIManager::Instance()->FindPopup<DataFoundPopupDisplay>()->OnTapConfirmOld();
    services.Answer();
    Play("wait 2");
    EXPECT_EQ(Strangeness::StrangenessValue(), marker);
    // A flag left set would keep the game from recording from here on, which the restart below
    // checks by way of the saved balance.
    EXPECT_FALSE(Engine::Shared<CloudLoadState>().dontCheckOnLoad);
    EXPECT_EQ(Coins(Play("balance coin")), 100);
    // The game still saves: nothing holds its recording.
    Play("give coin 5\nwait 0.5\nrestart");
    EXPECT_EQ(Coins(Play("balance coin")), 105);
}

// The blob holds JSON within JSON and a letter outside ASCII, so both the escaping and the
// encoding have to survive a write and a parse.
TEST(BackendRecorderSaveData, HoldsTheBlobsTextWholeAndTheDate) {
    BackendRecorder::SaveData record{.data = R"({"savedItems":[{"id":2,"data":"{\"name\":\"Zoë\"}"}]})", .date = 42};
    const Engine::JsonValue written = Engine::JsonValue::Parse(Engine::Json::Write(Engine::Value::Of(record)));
    EXPECT_EQ(written.Find("data")->AsText(), record.data);
    EXPECT_EQ(written.Find("date")->AsInt(), 42);
    // The order of the keys counts as well: the data is written ahead of the date.
    EXPECT_EQ(written.AsObject().front().first, "data");
}
