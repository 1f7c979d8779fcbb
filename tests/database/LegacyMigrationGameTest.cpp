#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "DatabaseClient.h"
#include "ServerLogin.h"
#include "engine/base/Shared.h"
#include "engine/services/Backend.h"
#include "online/backend/LegacyDatabaseMigrationManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

using Engine::JsonValue;

namespace {

/// Stands for the online identity, which asks for the outcome.
struct Identity final : Engine::Tracked, LegacyDatabaseMigrationManager::LegacyUserDataMigrationListener {
    void OnLegacyUserDataMigration() override {
        ++told;
        record = LegacyDatabaseMigrationManager::Instance()->MigratedUserData();
    }
    int told = 0;
    std::optional<JsonValue> record;
};

App::Options AgainstTheServer() {
    App::Options options;
    options.server = "http://127.0.0.1:" + std::to_string(ServerPort());
    return options;
}

class LegacyMigrationOnTheServer : public GameTest {
protected:
    LegacyMigrationOnTheServer() : GameTest(AgainstTheServer()) { SetRealTime(true); }

    static LegacyDatabaseMigrationManager& Manager() { return *LegacyDatabaseMigrationManager::Instance(); }

    /// Logs the game in to the backend, as the online session does before it asks for the identity.
    void LogIn() {
        bool done = false;
        Engine::Provided<Engine::BackendService>()->LoginWithDevice(
            "migration-" + std::to_string(std::random_device{}()), true,
            [&](const Engine::BackendResult<Engine::BackendLogin>&) { done = true; });
        RunUntil([&] { return done; }, "the login", 10);
    }
};

TEST_F(LegacyMigrationOnTheServer, CarriesTheOldRecordOverOnceAfterAFailedAttemptAtStart) {
    // The old versions kept the record under this installation's anonymous account.
    std::string key;
    std::ifstream(GetOptions().dataFolder + "/database.key") >> key;
    ASSERT_FALSE(key.empty());
    DatabaseClient old(ServerPort(), key);
    const JsonValue record = JsonValue::MakeObject({{"mR", 130}, {"r", 120}, {"u", "Oldie"}});
    ASSERT_FALSE(old.Call([&](auto done) {
                        old.link.Set(LegacyDatabaseMigrationManager::LegacyDataPath(old.link.Uid()), record, done);
                    })
                     .Faulted());

    CharacterManager::Player().lastSessionPlayerId = "OLD-PLAYER";
    Restart();
    // Nothing has logged in yet, so the database lets the first attempt in no more than anyone else.
    RunUntil([] { return !Manager().IsMigrating(); }, "the first attempt", 10);
    EXPECT_EQ(Manager().Attempts(), 1);
    EXPECT_FALSE(Manager().MigratedUserData());
    Identity early;
    Manager().HandleMigration(early);
    EXPECT_EQ(early.told, 1) << "the failure kept the identity waiting";

    LogIn();
    Identity waiting;
    Manager().Migrate();
    Manager().HandleMigration(waiting);
    RunUntil([&] { return waiting.told > 0; }, "the second attempt", 10);
    ASSERT_TRUE(waiting.record);
    EXPECT_EQ(waiting.record->Dump(), record.Dump());
    EXPECT_TRUE(CharacterManager::Player().migratedFromLegacyDatabase);

    Restart();
    RunSeconds(2);
    EXPECT_EQ(Manager().Attempts(), 0);
}

}  // namespace
