#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <latch>
#include <thread>
#include <vector>

#include "OwnDatabase.h"
#include "TestServer.h"
#include "server/Clock.h"
#include "server/duels/DuelLedger.h"
#include "server/duels/OwnedValues.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"

using Engine::JsonValue;
using Server::Standing;

namespace {

constexpr std::string_view kRecordUpdate = "/backend/v1/user-data/update";
constexpr std::string_view kBoardRow = "/leaderboard/v1/players";

struct Duelist {
    std::string id;
    std::string token;
};

Duelist NewNamed(const TestServer& server) {
    Duelist player;
    player.token = server.NewPlayer(&player.id);
    const auto named =
        server.Post(std::string(kRecordUpdate),
                    JsonValue::MakeObject({{"data", JsonValue::MakeObject({{"dp_u", "D" + player.id.substr(0, 8)}})}}),
                    player.token);
    if (named.status != 200)
        throw std::runtime_error("The name was refused: " + named.text);
    return player;
}

TestServer::Answer WriteRecord(const TestServer& server, const Duelist& player, const JsonValue& data) {
    return server.Post(std::string(kRecordUpdate), JsonValue::MakeObject({{"data", data}}), player.token);
}

TestServer::Answer PutRow(const TestServer& server, const Duelist& player, const JsonValue& wins,
                          const JsonValue& losses) {
    return server.Send("PUT", std::string(kBoardRow),
                       JsonValue::MakeObject({{"country", "ZD"}, {"wins", wins}, {"losses", losses}}).Dump(),
                       player.token);
}

/// What the store holds of the player: the duel record's keys, and the board row.
struct Rows {
    std::optional<std::string> rank;
    std::optional<std::string> maxRank;
    std::optional<std::string> username;
    std::optional<std::array<std::int64_t, 3>> board;

    bool operator==(const Rows&) const = default;
};

Rows RowsOf(Server::Database& store, const std::string& player) {
    Rows rows;
    store.Transact([&](Server::Sql& sql) {
        for (const Server::SqlRow& row : sql.Query("SELECT key, value FROM user_data WHERE player_id = ?", {player})) {
            const std::string& key = Server::AsText(row[0]);
            (key == "dp_r" ? rows.rank : key == "dp_mR" ? rows.maxRank : rows.username) = Server::AsText(row[1]);
        }
        const auto board =
            sql.Query("SELECT duel_rank, wins, losses FROM leaderboard_entry WHERE player_id = ?", {player});
        if (!board.empty())
            rows.board = {Server::AsInt(board[0][0]), Server::AsInt(board[0][1]), Server::AsInt(board[0][2])};
    });
    return rows;
}

}  // namespace

TEST(DuelRanks, AFreshAccountsForgedRankWinsAndLossesAreRefusedAndChangeNoRow) {
    const TestServer server;
    const auto store = OpenServerDatabase();
    Duelist player;
    player.token = server.NewPlayer(&player.id);
    const Rows before = RowsOf(*store, player.id);

    const std::vector<JsonValue> records = {
        JsonValue::MakeObject({{"dp_u", "X"}, {"dp_r", "2147483647"}}),
        JsonValue::MakeObject({{"dp_u", "X"}, {"dp_mR", "2147483647"}}),
        JsonValue::MakeObject({{"dp_r", "1"}}),
        JsonValue::MakeObject({{"dp_r", nullptr}}),
    };
    for (const JsonValue& record : records) {
        const auto answer = WriteRecord(server, player, record);
        EXPECT_TRUE(answer.status == 409 || answer.status == 400) << record.Dump() << ": " << answer.text;
        EXPECT_EQ(RowsOf(*store, player.id), before) << record.Dump();
    }
    EXPECT_EQ(WriteRecord(server, player, JsonValue::MakeObject({{"dp_u", "X"}, {"dp_r", "2147483647"}})).Code(), 1040);

    // Named now, the player still has no row from forged figures, of either size.
    ASSERT_EQ(WriteRecord(server, player, JsonValue::MakeObject({{"dp_u", "X"}})).status, 200);
    const Rows named = RowsOf(*store, player.id);
    for (const auto& [wins, losses] :
         std::vector<std::pair<JsonValue, JsonValue>>{{999999, 0}, {JsonValue(INT64_MAX), 0}, {0, 1}, {1, 0}}) {
        const auto answer = PutRow(server, player, wins, losses);
        EXPECT_EQ(answer.status, 409) << wins.Dump() << " " << losses.Dump();
        EXPECT_EQ(answer.Code(), 1040);
        EXPECT_EQ(RowsOf(*store, player.id), named);
    }
    const auto board = server.Send("GET", "/leaderboard/v1/players/global", "", player.token);
    ASSERT_EQ(board.status, 200);
    EXPECT_EQ(board.body.Find("data")->Find("player"), nullptr);

    // What the server holds is taken, and the row shows it.
    EXPECT_EQ(WriteRecord(server, player, JsonValue::MakeObject({{"dp_r", "0"}, {"dp_mR", "0"}})).status, 200);
    EXPECT_EQ(PutRow(server, player, 0, 0).status, 200);
    EXPECT_EQ(RowsOf(*store, player.id).board, (std::array<std::int64_t, 3>{0, 0, 0}));
}

TEST(DuelRanks, AStartChargesBothAWinRefundsAndRewardsTheWinnerAndEachDuelIsSettledOnce) {
    const TestServer server;
    const auto store = OpenServerDatabase();
    Server::Clock clock;
    Server::DuelLedger ledger(*store, clock);
    const Duelist winner = NewNamed(server);
    const Duelist loser = NewNamed(server);
    GiveStanding(winner.id, Standing{.rank = 100, .maxRank = 120, .wins = 2, .losses = 0});
    GiveStanding(loser.id, Standing{.rank = 5, .maxRank = 5});
    ASSERT_EQ(PutRow(server, winner, 2, 0).status, 200);

    const std::string duel = "Room-" + winner.id;
    ledger.Began(duel, {loser.id, winner.id});
    ledger.Began(duel, {loser.id, winner.id});
    EXPECT_EQ(ledger.Of(winner.id), (Standing{.rank = 93, .maxRank = 120, .wins = 2}));
    EXPECT_EQ(ledger.Of(loser.id), (Standing{.rank = 0, .maxRank = 5}));
    // The game's own charge, as it writes it at the start, is what the server holds; the board row moved already.
    EXPECT_EQ(WriteRecord(server, winner, JsonValue::MakeObject({{"dp_r", "93"}})).status, 200);
    EXPECT_EQ(WriteRecord(server, loser, JsonValue::MakeObject({{"dp_r", "0"}, {"dp_mR", "5"}})).status, 200);
    EXPECT_EQ(RowsOf(*store, winner.id).board, (std::array<std::int64_t, 3>{93, 2, 0}));

    // Superb: 30 points, on top of the refund.
    ledger.Won(duel, 1, 4);
    ledger.Won(duel, 0, 5);
    ledger.NoContest(duel);
    EXPECT_EQ(ledger.Of(winner.id), (Standing{.rank = 130, .maxRank = 130, .wins = 3}));
    EXPECT_EQ(ledger.Of(loser.id), (Standing{.rank = 0, .maxRank = 5, .losses = 1}));
    const Rows rows = RowsOf(*store, winner.id);
    EXPECT_EQ(rows.rank, "130");
    EXPECT_EQ(rows.maxRank, "130");
    EXPECT_EQ(rows.board, (std::array<std::int64_t, 3>{130, 3, 0}));
    EXPECT_EQ(WriteRecord(server, winner, JsonValue::MakeObject({{"dp_r", "130"}, {"dp_mR", "130"}})).status, 200);
    EXPECT_EQ(PutRow(server, winner, 3, 0).status, 200);
    EXPECT_EQ(PutRow(server, loser, 0, 1).status, 200);

    // A rematch in the same room is a duel of its own; without a contest it costs nothing.
    ledger.Began(duel, {loser.id, winner.id});
    EXPECT_EQ(ledger.Of(winner.id).rank, 123);
    ledger.NoContest(duel);
    EXPECT_EQ(ledger.Of(winner.id), (Standing{.rank = 130, .maxRank = 130, .wins = 3}));
    EXPECT_EQ(ledger.Of(loser.id), (Standing{.rank = 0, .maxRank = 5, .losses = 1}));
}

TEST(DuelRanks, DuelsThatADeadServerLeftOpenAreNoContestAndBotDuelsStayOpen) {
    const TestServer server;
    const auto store = OpenServerDatabase();
    Server::Clock clock;
    const Duelist one = NewNamed(server);
    const Duelist two = NewNamed(server);
    GiveStanding(one.id, Standing{.rank = 50, .maxRank = 50});
    GiveStanding(two.id, Standing{.rank = 60, .maxRank = 60});
    const Duelist three = NewNamed(server);
    const Duelist four = NewNamed(server);
    // Another server on the same store, whose duel runs on while this one starts again.
    Server::DuelLedger other(*store, clock, "other");
    other.Began("Room-" + three.id, {three.id, four.id});
    {
        Server::DuelLedger dead(*store, clock, "this");
        dead.Began("Room-" + one.id, {one.id, two.id});
        dead.Began("Bot-" + two.id, {two.id, Server::DuelLedger::kBotSide});
    }
    // A node that died under another name: the node that claims its work settles its duels, and no other's.
    const Duelist five = NewNamed(server);
    const Duelist six = NewNamed(server);
    GiveStanding(five.id, Standing{.rank = 70, .maxRank = 70});
    Server::DuelLedger(*store, clock, "gone").Began("Room-" + five.id, {five.id, six.id});
    Server::DuelLedger next(*store, clock, "this");
    EXPECT_EQ(next.SettleAbandonedBy("gone"), 1);
    EXPECT_EQ(next.Of(five.id), (Standing{.rank = 70, .maxRank = 70}));
    EXPECT_GE(next.SettleAbandoned(), 1);
    EXPECT_TRUE(next.IsOpen("Room-" + three.id));
    other.Won("Room-" + three.id, 0, 0);
    EXPECT_EQ(next.Of(three.id).wins, 1);
    EXPECT_EQ(next.Of(one.id), (Standing{.rank = 50, .maxRank = 50}));
    EXPECT_EQ(next.Of(two.id).rank, 53);
    EXPECT_FALSE(next.IsOpen("Room-" + one.id));
    EXPECT_TRUE(next.IsOpen("Bot-" + two.id));
    next.Won("Bot-" + two.id, 1, 3);
    EXPECT_EQ(next.Of(two.id), (Standing{.rank = 53, .maxRank = 60, .losses = 1}));
}

/// The server's store, failing every transaction while `failing` holds, as one that lost a race too often does.
class FailingStore final : public Server::Database {
public:
    explicit FailingStore(Server::Database& store) : store(store) {}
    void Transact(const std::function<void(Server::Sql&)>& work) override {
        if (failing)
            throw Server::StoreError("PostgreSQL refused one side of a race again and again");
        store.Transact(work);
    }
    std::string_view Kind() const override { return store.Kind(); }

    bool failing = false;

private:
    Server::Database& store;
};

TEST(DuelRanks, AStoreThatFailsADuelsStartOrEndEndsNeitherTheRoomNorTheNodeAndTheEndIsSettledLater) {
    const TestServer server;
    const auto shared = OpenServerDatabase();
    FailingStore store(*shared);
    Server::Clock clock;
    const Duelist one = NewNamed(server);
    const Duelist two = NewNamed(server);
    GiveStanding(one.id, Standing{.rank = 50, .maxRank = 50});
    GiveStanding(two.id, Standing{.rank = 60, .maxRank = 60});
    Server::DuelLedger ledger(store, clock, "failing");

    // A start that the store fails plays on uncharged, and its end then changes nothing.
    store.failing = true;
    EXPECT_NO_THROW(ledger.Began("Room-" + one.id, {one.id, two.id}));
    store.failing = false;
    EXPECT_FALSE(ledger.IsOpen("Room-" + one.id));
    ledger.Won("Room-" + one.id, 0, 3);
    EXPECT_EQ(ledger.Of(one.id), (Standing{.rank = 50, .maxRank = 50}));

    // An end that the store fails leaves the round open and charged, until the abandoned duels are settled.
    ledger.Began("Room-" + two.id, {one.id, two.id});
    EXPECT_EQ(ledger.Of(one.id).rank, 43);
    store.failing = true;
    EXPECT_NO_THROW(ledger.Won("Room-" + two.id, 1, 3));
    store.failing = false;
    EXPECT_TRUE(ledger.IsOpen("Room-" + two.id));
    EXPECT_EQ(ledger.SettleAbandoned(), 1);
    EXPECT_EQ(ledger.Of(one.id), (Standing{.rank = 50, .maxRank = 50}));
    EXPECT_EQ(ledger.Of(two.id), (Standing{.rank = 60, .maxRank = 60}));
}

TEST(DuelRanks, TwoServersThatSettleOneDuelAtOnceRefundItOnce) {
    const TestServer server;
    const auto store = OpenServerDatabase();
    Server::Clock clock;
    const Duelist one = NewNamed(server);
    const Duelist two = NewNamed(server);
    GiveStanding(one.id, Standing{.rank = 50, .maxRank = 50});
    GiveStanding(two.id, Standing{.rank = 60, .maxRank = 60});
    // A node ended with a duel open, and its next run and the node that claimed its work settle it at the same time.
    const std::string name = "gone-" + one.id;
    Server::DuelLedger gone(*store, clock, name);
    Server::DuelLedger again(*store, clock, name);
    Server::DuelLedger claimer(*store, clock, "claimer");
    for (int round = 0; round < 12; ++round) {
        gone.Began("Room-" + one.id, {one.id, two.id});
        std::latch start(2);
        std::thread first([&] {
            start.arrive_and_wait();
            again.SettleAbandoned();
        });
        std::thread second([&] {
            start.arrive_and_wait();
            claimer.SettleAbandonedBy(name);
        });
        first.join();
        second.join();
        EXPECT_EQ(gone.Of(one.id), (Standing{.rank = 50, .maxRank = 50})) << "round " << round;
        EXPECT_EQ(gone.Of(two.id), (Standing{.rank = 60, .maxRank = 60})) << "round " << round;
    }
}

TEST(DuelRanks, TheGamesRedemptionThatComesBeforeTheDuelsEndIsTakenOnceTheEndCame) {
    const TestServer server;
    const auto store = OpenServerDatabase();
    Server::Clock clock;
    Server::DuelLedger ledger(*store, clock);
    const Duelist winner = NewNamed(server);
    const Duelist loser = NewNamed(server);
    const std::string duel = "Room-" + winner.id;
    // The game writes its redemption the moment that it sees its win; the server's referee settles a moment later.
    // This process writes to the server's store beside it, and on a busy store its settlement may come later than
    // the server waits: such a try shows nothing, and the duel is played again.
    bool shown = false;
    for (int round = 0; round < 3 && !shown; ++round) {
        const std::string rank = std::to_string(ledger.Of(winner.id).rank + 10);
        ledger.Began(duel, {winner.id, loser.id});
        const auto asked = std::chrono::steady_clock::now();
        std::chrono::steady_clock::time_point settled;
        std::thread referee([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            ledger.Won(duel, 0, 0);
            settled = std::chrono::steady_clock::now();
        });
        const auto redeemed = WriteRecord(server, winner, JsonValue::MakeObject({{"dp_r", rank}}));
        referee.join();
        if (redeemed.status != 200 && settled - asked > Server::kLedgerCatchUp - std::chrono::milliseconds(500))
            continue;
        EXPECT_EQ(redeemed.status, 200) << redeemed.text;
        shown = true;
    }
    EXPECT_TRUE(shown) << "The store was too busy to settle a duel within the server's wait, three times";
    // A forged one of a player in play is still refused after the wait.
    ledger.Began(duel, {winner.id, loser.id});
    EXPECT_EQ(WriteRecord(server, loser, JsonValue::MakeObject({{"dp_r", "500"}})).status, 409);
    ledger.NoContest(duel);
}

// Two duels of four players, stored at once on a store that writes at once: each puts first a row that stands below
// the board's top, which leaves the board's version unstepped but held, and then a row within the top, which steps
// it. Neither transaction may wait for a version that the other holds while it waits for the other's, which the
// store would end as a deadlock and run again.
TEST(DuelRanks, TwoDuelsStoredAtOnceNeverWaitForEachOthersHoldOnTheBoard) {
    const OwnDatabase own("duel_holds");
    if (own.address.empty())
        GTEST_SKIP() << "SQLite writes one transaction at a time";
    const auto store = Server::OpenDatabase(own.address);
    Server::Clock clock;
    const std::int64_t now = clock.Now();
    // Rows enough above the low players that they stand below the top.
    std::vector<std::string> players;
    players.reserve(Server::Leaderboard::kTop + 10);
    for (int i = 0; i < Server::Leaderboard::kTop + 10; ++i)
        players.push_back("TOP" + std::to_string(100 + i));
    const std::array<std::array<std::string, 2>, 2> duels = {{{"DUELLOW0", "DUELTOP0"}, {"DUELLOW1", "DUELTOP1"}}};
    store->Transact([&](Server::Sql& sql) {
        std::vector<std::string> all = players;
        for (const auto& duel : duels)
            all.insert(all.end(), duel.begin(), duel.end());
        for (const std::string& player : all) {
            sql.Execute("INSERT INTO player (id, created_at, last_login_at) VALUES (?, ?, ?)", {player, now, now});
            const std::int64_t rank = player.starts_with("DUELLOW") ? 1 : 1000;
            Server::DuelLedger::Store(sql, player, Standing{.rank = rank, .maxRank = rank}, now);
            Server::Leaderboard::Put(sql, {.playerId = player, .username = player, .rank = rank}, now);
        }
    });

    std::array<std::atomic<int>, 2> runs{};
    std::array<std::atomic<bool>, 2> lowStored{};
    std::latch start(2);
    const auto settle = [&](std::size_t which) {
        start.arrive_and_wait();
        store->Transact([&](Server::Sql& sql) {
            const int run = ++runs[which];
            const std::array<Standing, 2> held = Server::DuelLedger::LockBoth(sql, duels[which], now);
            Server::DuelLedger::Store(sql, duels[which][0], held[0], now);
            lowStored[which] = true;
            // On its first run each waits a while for the other to have put its low row too.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
            while (run == 1 && !lowStored[1 - which] && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Server::DuelLedger::Store(sql, duels[which][1], held[1], now);
        });
    };
    std::thread first(settle, 0);
    std::thread second(settle, 1);
    first.join();
    second.join();
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
}
