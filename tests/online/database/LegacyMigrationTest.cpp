/*
 * Checks how a player's record is carried over from the old database, with FakeDatabase in place
 * of the real one. The fixture stores one old record, names players in the profile and restarts
 * the game, whose migration manager then decides whether to read it. Identity objects ask the
 * manager for the outcome and note what they were told. The last tests use the same fixture for
 * the typed reads and the small helpers around database paths.
 */
#include <gtest/gtest.h>

#include "FakeDatabase.h"
#include "engine/base/Shared.h"
#include "online/backend/LegacyDatabaseMigrationManager.h"
#include "online/plexo/DatabaseExtensions.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

using Engine::JsonValue;

namespace {

/// A record with some of the duel player's fields.
struct OldCard final : Record<OldCard> {
    static void Describe(Engine::TypeBuilder<OldCard>& type) {
        type.Base<SelfSerializer>().Field("username", &OldCard::username).Field("rank", &OldCard::rank);
    }
    std::string username;
    std::int64_t rank = 0;
};

/// Stands for the online identity, which asks for the outcome.
struct Identity final : Engine::Tracked, LegacyDatabaseMigrationManager::LegacyUserDataMigrationListener {
    void OnLegacyUserDataMigration() override {
        // A count rather than a flag, so that being told twice would show. The record is fetched
        // inside the callback, as the game's identity would have to do; it stays empty when there
        // was nothing to carry over.
        ++told;
        adopted = LegacyDatabaseMigrationManager::Instance()->MigratedUserDataAs<OldCard>();
    }
    int told = 0;
    std::optional<OldCard> adopted;
};

class LegacyMigration : public GameTest {
protected:
    LegacyMigration() {
        // The hook provides the same fake at every start of the game. Its values and counters
        // therefore outlive a restart, which lets a test compare them before and after.
        beforeGame = [this] { Engine::Provide<Engine::DatabaseService>(database); };
        database->values[LegacyDatabaseMigrationManager::LegacyDataPath("UID1")] =
            JsonValue::MakeObject({{"u", "Oldie"}, {"r", 120}});
    }

    /// Starts anew with a profile that names these players.
    void StartWith(const std::string& oldId, const std::string& backendId) {
        CharacterManager::Player().lastSessionPlayerId = oldId;
        CharacterManager::Player().lastSessionBackendPlayerId = backendId;
        Restart();
    }

    static LegacyDatabaseMigrationManager& Manager() { return *LegacyDatabaseMigrationManager::Instance(); }

    // Returns at once when no migration is running, so it also serves the cases where none should
    // begin.
    void Settle() {
        RunUntil([] { return !Manager().IsMigrating(); }, "the migration's end");
    }

    std::shared_ptr<FakeDatabase> database = std::make_shared<FakeDatabase>();
};

TEST_F(LegacyMigration, RunsOnlyForAnOldPlayerWithoutABackendPlayer) {
    struct Case {
        const char* oldId;
        const char* backendId;
        bool migrates;
    };
    for (const Case& test :
         {Case{"", "", false}, Case{"OLD", "", true}, Case{"OLD", "BACKEND", false}, Case{"", "BACKEND", false}}) {
        StartWith(test.oldId, test.backendId);
        Settle();
        // The attempts are counted afresh from each restart, so the second case's attempt does not
        // show in the third and fourth.
        EXPECT_EQ(Manager().Attempts(), test.migrates ? 1 : 0) << test.oldId << "/" << test.backendId;
        // The migrated flag of the first that migrated must not hide the others.
        CharacterManager::Player().migratedFromLegacyDatabase = false;
    }
}

TEST_F(LegacyMigration, HandsTheOldRecordToTheIdentityOnceAndNotOnTheNextStart) {
    StartWith("OLD", "");
    // The identity asks while the read is under way, and goes on the moment it ends.
    Identity waiting;
    Manager().HandleMigration(waiting);
    // Shows that the answer was held back until the read ended, and not given early with an empty
    // record.
    EXPECT_EQ(waiting.told, 0);
    Settle();
    ASSERT_EQ(waiting.told, 1);
    ASSERT_TRUE(waiting.adopted);
    EXPECT_EQ(waiting.adopted->username, "Oldie");
    EXPECT_EQ(waiting.adopted->rank, 120);
    EXPECT_TRUE(CharacterManager::Player().migratedFromLegacyDatabase);
    EXPECT_FALSE(database->online) << "the link closes once it is done";

    // One that asks later has it at once.
    Identity later;
    Manager().HandleMigration(later);
    // There is no Settle before this: with the outcome known, the listener is called within
    // HandleMigration itself.
    EXPECT_EQ(later.told, 1);
    EXPECT_TRUE(later.adopted);

    // The fake keeps counting over the restart. An equal count afterwards means that the new start
    // did not even sign in, let alone read.
    const int signIns = database->signIns;
    Restart();
    // Leaves time for an unwanted attempt to begin, which would otherwise go unseen.
    RunSeconds(1);
    EXPECT_EQ(Manager().Attempts(), 0);
    EXPECT_EQ(database->signIns, signIns);
}

TEST_F(LegacyMigration, AFailureNeverKeepsTheIdentityWaitingAndIsTriedAgainLater) {
    // Set before the start, so the attempt made at the start already fails.
    database->reachable = false;
    StartWith("OLD", "");
    Identity waiting;
    Manager().HandleMigration(waiting);
    Settle();
    // It asked while the attempt at start ran, and waited for one of its own.
    EXPECT_EQ(Manager().Attempts(), 2);
    EXPECT_EQ(waiting.told, 1) << "told of the failure";
    EXPECT_FALSE(waiting.adopted);
    // An identity that asks after the failure waits for one more attempt, no longer, and builds a new record.
    Identity late;
    Manager().HandleMigration(late);
    EXPECT_EQ(late.told, 0);
    Settle();
    EXPECT_EQ(late.told, 1);
    EXPECT_FALSE(late.adopted);
    EXPECT_EQ(Manager().Attempts(), 3);
    // A failure must leave the flag unset. If it were set, the next start would skip the migration
    // and the old record would be lost to the player.
    EXPECT_FALSE(CharacterManager::Player().migratedFromLegacyDatabase);

    // The connection comes back; the attempt after the pause carries the record over.
    database->reachable = true;
    // Settle would not do here: between two attempts nothing is migrating, and it would return
    // before the pause is over.
    RunUntil([] { return Manager().MigratedUserData().has_value(); }, "the attempt after the pause", 120);
    EXPECT_EQ(Manager().Attempts(), 4);
    Identity now;
    // The record has arrived, so this identity is answered without waiting.
    Manager().HandleMigration(now);
    ASSERT_TRUE(now.adopted);
    EXPECT_EQ(now.adopted->username, "Oldie");
    EXPECT_TRUE(CharacterManager::Player().migratedFromLegacyDatabase);
}

TEST_F(LegacyMigration, ADeviceWithoutAnOldRecordStopsForGood) {
    // The link works and the read succeeds, but there is nothing under the path. This counts as a
    // final answer, unlike the failed reads of the test before.
    database->values.clear();
    StartWith("OLD", "");
    Identity waiting;
    Manager().HandleMigration(waiting);
    Settle();
    EXPECT_EQ(waiting.told, 1);
    EXPECT_FALSE(waiting.adopted);
    EXPECT_TRUE(CharacterManager::Player().migratedFromLegacyDatabase);
    RunSeconds(90);
    // The identity asked during the first attempt, as in the failure test, but no second attempt
    // follows: an empty answer serves it as well, and the time run above brings no retry either.
    EXPECT_EQ(Manager().Attempts(), 1);
}

class DatabaseHelpers : public LegacyMigration {
protected:
    /// The promise's value, or its failure as "CONDITION: DETAIL".
    template <class T>
    std::string Outcome(const Core::Net::Promise<std::optional<T>>& promise) {
        std::optional<std::string> outcome;
        promise.Catch([&](const std::string& failure) { outcome = failure; });
        promise.Then([&](const std::optional<T>& value) {
            // Each type needs its own way into text: a dictionary is dumped as JSON, a string is
            // taken as it is, and std::to_string serves the numbers. The branches are chosen at
            // compile time, since none of them compiles for all the types.
            if constexpr (std::is_same_v<T, Dictionary>)
                outcome = value ? value->entries.Dump() : "none";
            else if constexpr (std::is_same_v<T, std::string>)
                outcome = value ? *value : "none";
            else
                outcome = value ? std::to_string(*value) : "none";
        });
        RunUntil([&] { return outcome.has_value(); }, "the read");
        return *outcome;
    }
};

TEST_F(DatabaseHelpers, ReadsValuesOfTheirKindAndFailsOthers) {
    Restart();
    // No migration runs here to open the link, and the fake fails every request while it is
    // offline.
    DatabaseExtensions::Database().GoOnline();
    database->values["lobby/name"] = JsonValue(7);
    database->values["lobby/rooms/r1/tC"] = JsonValue(1000);
    // The stored number is not turned into text; the kind has to match. The "name" in the message
    // is the last part of the path.
    EXPECT_EQ(Outcome(DatabaseExtensions::Get<std::string>({.path = "lobby/name", .query = std::nullopt})),
              "INVALID_RESPONSE_TYPE: Response 7 for name was supposed to be of type String");
    EXPECT_EQ(Outcome(DatabaseExtensions::Get<Dictionary>({.path = "lobby/none", .query = std::nullopt})), "none");
    EXPECT_EQ(
        Outcome(DatabaseExtensions::Get<std::int64_t>({.path = "lobby/none", .query = std::nullopt})).substr(0, 21),
        "INVALID_RESPONSE_TYPE");
    EXPECT_EQ(Outcome(DatabaseExtensions::Get<std::int64_t>({.path = "lobby/rooms/r1/tC", .query = std::nullopt})),
              "1000");
    database->reachable = false;
    // This path holds 7, which would read well as a number, so the lost link is the one thing that
    // can make it fail.
    EXPECT_EQ(Outcome(DatabaseExtensions::Get<std::int64_t>({.path = "lobby/name", .query = std::nullopt})),
              "NO_CONNECTION: Not connected to the database");
}

TEST_F(DatabaseHelpers, KeepTheLaterOfTwoPairsWithOneKeyBesideTheFixedPaths) {
    const auto dictionary = Pair_Extensions::ToDict({{"a", JsonValue(1)}, {"b", JsonValue(2)}, {"a", JsonValue(3)}});
    EXPECT_EQ(dictionary.size(), 2U);
    EXPECT_EQ(dictionary.at("a").AsInt(), 3);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ((Pair{"k", JsonValue("v")}.ToString()), "k:v");
    EXPECT_EQ(DatabaseReference::Rooms(), "lobby/rooms");
    EXPECT_EQ(DatabaseReference::RoomInfo(), "lobby/roomInfo");
    // The timestamp is a marker object that is sent as it is, not a time taken from this machine's
    // clock.
    EXPECT_EQ(Args::Set("x", Args::Timestamp()).Dump(), R"({"x":{".sv":"timestamp"}})");
}

}  // namespace
