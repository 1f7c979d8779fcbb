#include <gtest/gtest.h>

#include <fstream>

#include "DatabaseClient.h"
#include "ServerLogin.h"
#include "engine/base/Shared.h"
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

class LegacyMigrationOnTheServer : public GameTest {
protected:
    LegacyMigrationOnTheServer() : GameTest(AgainstTheServer()) { SetRealTime(true); }

    static LegacyDatabaseMigrationManager& Manager() { return *LegacyDatabaseMigrationManager::Instance(); }
};

TEST_F(LegacyMigrationOnTheServer, CarriesTheOldRecordOverToTheIdentityOnceAndNotOnTheNextStart) {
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
    // The online session logs in and asks for its identity; an attempt made before the login is made again then.
    RunUntil([] { return CharacterManager::Player().migratedFromLegacyDatabase; }, "the identity's adoption", 20);
    ASSERT_TRUE(Manager().MigratedUserData());
    EXPECT_EQ(Manager().MigratedUserData()->Dump(), record.Dump());
    Identity later;
    Manager().HandleMigration(later);
    EXPECT_EQ(later.told, 1);
    EXPECT_FALSE(Manager().IsAbleToMigrate());

    Restart();
    RunSeconds(2);
    EXPECT_EQ(Manager().Attempts(), 0);
}

}  // namespace
