#include "engine/base/Shared.h"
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

class CloudSaveTest : public GameTest {
protected:
    CloudSaveTest() : services(Engine::Provide<Engine::GameServices>(std::make_shared<FakeGameServices>())) {}

    static Cassette::PersistenceManager& Persistence() {
        return At<Cassette::PersistenceManager>("Managers/Persistence");
    }
    static GameServicesRecorder& Recorder() { return At<GameServicesRecorder>("Managers/Persistence"); }

    /// Signs in, which starts the recorder's check a second later, and lets the answers and the cover's wait pass.
    void SignInAndSettle() {
        GameServicesManager::Instance()->SignIn();
        for (int i = 0; i < 6; ++i) {
            services.Answer();
            Play("wait 0.5");
        }
    }

    /// A cloud save as another device, or this one, would have made it: this profile with another coin balance.
    void PutCloudSave(const std::string& marker, std::int64_t playedMs, int coins) {
        const std::string before = Play("balance coin");
        Play("give coin " + std::to_string(coins - std::stoi(before)) + "\nwait 0.5");
        const std::string bytes = Persistence().GetByteSaveInformation();
        Play("give coin " + std::to_string(std::stoi(before) - coins) + "\nwait 0.5");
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
    EXPECT_TRUE(blob.starts_with(R"({"savedItems":[{"id":1,"data":"{\"sfx\")")) << blob.substr(0, 80);
    EXPECT_NE(blob.find(R"({"id":2,"data":"{\"playerId\")"), std::string::npos);
    EXPECT_GE(save.metadata.playedMilliseconds, 0);
}

TEST_F(CloudSaveTest, ADescriptionOfBlanksCountsAsNoSavedGame) {
    PutCloudSave(" \t ", kTwoHours, 999);
    SignInAndSettle();
    EXPECT_EQ(services.commits, 1);
    EXPECT_EQ(Coins(Play("balance coin")), 100);
}

TEST_F(CloudSaveTest, ALongerPlayedSaveOfThisDeviceLoadsAndReloadsOnceWithoutAnotherCheck) {
    PutCloudSave(Strangeness::StrangenessValue(), kTwoHours, 777);
    GameServicesManager::Instance()->SignIn();
    for (int step = 0; step < 100 && !Engine::Shared<CloudLoadState>().dontCheckOnLoad; ++step) {
        services.Answer();
        Play("wait 0.05");
    }
    ASSERT_TRUE(Engine::Shared<CloudLoadState>().dontCheckOnLoad);
    // The wallet shows the loaded coins after the reload. Until then, the old scene records nothing over the save.
    Play("give coin 5\nwait 0.5");
    Play("wait 1");
    services.Answer();
    Play("wait 2");
    services.Answer();
    EXPECT_EQ(Coins(Play("balance coin")), 777);
    EXPECT_EQ(services.commits, 0);
    EXPECT_FALSE(Engine::Shared<CloudLoadState>().dontCheckOnLoad);
}

TEST_F(CloudSaveTest, EqualPlayTimesSaveTheLocalState) {
    services.saves[GameServicesRecorder::saveName].metadata = {.fileName = GameServicesRecorder::saveName,
                                                               .isOpen = true,
                                                               .playedMilliseconds = 0,
                                                               .description = Strangeness::StrangenessValue(),
                                                               .coverImageUrl = "",
                                                               .version = 1};
    SignInAndSettle();
    EXPECT_EQ(services.commits, 1);
}

TEST_F(CloudSaveTest, ASaveFromAnotherDeviceAsksAndKeepNewSavesThisDevicesState) {
    PutCloudSave("Zz9Yy8Xx7W", kTwoHours, 555);
    SignInAndSettle();
    auto& popup = *UIManager::Instance()->FindPopup<DataFoundPopupDisplay>();
    ASSERT_TRUE(popup.IsDisplayed());
    EXPECT_EQ(services.commits, 0);
    popup.OnTapKeepNew();
    Play("wait 0.6");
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
    services.saves.at(GameServicesRecorder::saveName).bytes =
        Cassette::EncodeUtf16Le(R"({"savedItems":[{"id":2,"data":"{\"currencies\":7}"}]})");
    const std::string marker = Strangeness::StrangenessValue();
    SignInAndSettle();
    UIManager::Instance()->FindPopup<DataFoundPopupDisplay>()->OnTapConfirmOld();
    services.Answer();
    Play("wait 2");
    EXPECT_EQ(Strangeness::StrangenessValue(), marker);
    EXPECT_FALSE(Engine::Shared<CloudLoadState>().dontCheckOnLoad);
    EXPECT_EQ(Coins(Play("balance coin")), 100);
    // The game still saves: nothing holds its recording.
    Play("give coin 5\nwait 0.5\nrestart");
    EXPECT_EQ(Coins(Play("balance coin")), 105);
}

TEST(BackendRecorderSaveData, HoldsTheBlobsTextWholeAndTheDate) {
    BackendRecorder::SaveData record{.data = R"({"savedItems":[{"id":2,"data":"{\"name\":\"Zoë\"}"}]})", .date = 42};
    const Engine::JsonValue written = Engine::JsonValue::Parse(Engine::Json::Write(Engine::Value::Of(record)));
    EXPECT_EQ(written.Find("data")->AsText(), record.data);
    EXPECT_EQ(written.Find("date")->AsInt(), 42);
    EXPECT_EQ(written.AsObject().front().first, "data");
}
