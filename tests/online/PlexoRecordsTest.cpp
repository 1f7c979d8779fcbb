/*
 * Checks how online records are stored and read back: an expiring record through Serialize and
 * Parse, the expiry arithmetic against a fake database, and a map of players' entries that becomes
 * typed infos. Two small record types name their fields in Describe, and the stored keys are short
 * forms of those names, such as "l" for "limit" and "tC" for timeCreated.
 */
#include <gtest/gtest.h>

#include "database/FakeDatabase.h"
#include "engine/base/Shared.h"
#include "online/plexo/Expirable.h"
#include "online/plexo/database/PlayersGameInfo.h"
#include "support/EngineTest.h"

using Engine::JsonValue;

namespace {

/// A stored record with an expiry, like a lobby's room.
struct Lapsing final : Expirable {
    static void Describe(Engine::TypeBuilder<Lapsing>& type) { type.Base<Expirable>().Field("limit", &Lapsing::limit); }
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::int64_t limit = 0;
};

struct Seat final : PlayerInfo {
    static void Describe(Engine::TypeBuilder<Seat>& type) {
        type.Base<PlayerInfo>().Field("rank", &Seat::rank).Field("nickname", &Seat::nickname);
    }
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::int64_t rank = 0;
    std::string nickname;
};

using PlexoRecords = EngineTest;

}  // namespace

TEST_F(PlexoRecords, AnExpiryIsWrittenAsTheDatabasesTimeAndReadBackAsANumber) {
    Lapsing record;
    record.timeCreated = 1234;
    record.timeExpired = 99;
    record.limit = 2;
    // The 1234 set above does not reach the stored form: Serialize writes the placeholder for it,
    // while the expiry of 99 is written as it stands.
    const JsonValue stored = record.Serialize();
    EXPECT_TRUE(Expirable::IsServerTimestamp(*stored.Find("tC"))) << stored.Dump();
    EXPECT_EQ(stored.Find("tC")->Dump(), R"({".sv":"timestamp"})");
    EXPECT_EQ(stored.Find("tE")->AsInt(), 99);
    EXPECT_EQ(stored.Find("l")->AsInt(), 2);

    // What the database gives back holds its time in place of the placeholder.
    JsonValue returned = stored;
    returned.Set("tC", 1'700'000'000'000);
    Lapsing read;
    read.Parse(returned);
    EXPECT_EQ(read.timeCreated, 1'700'000'000'000);
    EXPECT_EQ(read.timeExpired, 99);
}

TEST_F(PlexoRecords, SetExpiryTimeAddsTheLifetimeToTheStoredCreationTime) {
    auto& database = Engine::Provide<Engine::DatabaseService>(std::make_shared<FakeDatabase>());
    database.GoOnline();
    // The creation time is put straight into the fake under the key that SetExpiryTime reads. With
    // a lifetime of 300 * 1000 the expiry becomes 1'000'000 + 300'000 = 1'300'000.
    database.values["lobby/rooms/R1/tC"] = JsonValue(std::int64_t{1'000'000});
    bool done = false;
    Expirable::SetExpiryTime("lobby/rooms/R1", std::int64_t{300} * 1000).Then([&] { done = true; });
    RunSeconds(0.2F);
    EXPECT_TRUE(done);
    EXPECT_EQ(database.values.at("lobby/rooms/R1/tE").AsInt(), 1'300'000);

    // A record that has no creation time gets no expiry, and the promise stays open.
    bool missing = false;
    Expirable::SetExpiryTime("lobby/rooms/R2", 1000).Then([&] { missing = true; });
    RunSeconds(0.2F);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(database.values.contains("lobby/rooms/R2/tE"));
}

TEST_F(PlexoRecords, APlayersGameInfoCarriesEachPlayersInfoAsItStandsAndReadsThemByTheirIds) {
    PlayersGameInfo game;
    // Seat has no field for "extra", and its value nests an array, an object and a null. The entry
    // has to come through Serialize and Parse unchanged all the same.
    game.players["u1"] = JsonValue::Parse(R"({"r":12,"n":"ann","extra":[1,{"x":null}]})");
    // A bare true is a legal entry too. It is stored as it is, and later gives a Seat whose id is
    // "u2" and whose rank keeps its default of 0.
    game.players["u2"] = JsonValue(true);
    const JsonValue stored = game.Serialize();
    ASSERT_NE(stored.Find("p"), nullptr) << stored.Dump();
    EXPECT_EQ(stored.Find("p")->Dump(), R"({"u1":{"r":12,"n":"ann","extra":[1,{"x":null}]},"u2":true})");

    PlayersGameInfo read;
    read.Parse(stored);
    ASSERT_EQ(read.players.size(), 2U);
    EXPECT_EQ(read.players.at("u1").Dump(), game.players.at("u1").Dump());

    // Each entry becomes a player's info with its id; one that is no dictionary gives an info of defaults.
    const std::vector<Seat> seats = read.GetPlayerInfos<Seat>();
    // The checks by position below rely on the infos coming in the order of their ids, "u1" before
    // "u2".
    ASSERT_EQ(seats.size(), 2U);
    EXPECT_EQ(seats[0].Id, "u1");
    EXPECT_EQ(seats[0].rank, 12);
    EXPECT_EQ(seats[0].nickname, "ann");
    EXPECT_EQ(seats[1].Id, "u2");
    EXPECT_EQ(seats[1].rank, 0);
}
