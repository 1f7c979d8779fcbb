/*
 * Tests the leaderboard at two levels: through the HTTP routes of the fixture's server, and
 * through direct calls on a store. The route tests log players in, give them a standing, put their
 * entries and compare the boards in the replies with an order worked out here. Those that read
 * country boards use codes of their own, which lets them expect exact totals, while the global
 * board is checked only by how its rows relate to each other. The store tests fill a private
 * database, damage or rewrite its rows, and compare kept counts and kept top rows with values read
 * afresh.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <pqxx/pqxx>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <thread>

#include "TestServer.h"
#include "server/duels/DuelLedger.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"

using Engine::JsonValue;

namespace {

constexpr std::string_view kPut = "/leaderboard/v1/players";
constexpr std::string_view kGlobal = "/leaderboard/v1/players/global";

// What a test knows of a player it made. The rank is the one given at the start and does not
// follow a later GiveStanding, so SortAsBoard is right only while the standings are unchanged.
struct Player {
    std::string id;
    std::string token;
    std::string name;
    std::int64_t rank = 0;
};

/// A logged-in player whose duel record holds a name, and whom duels brought a rank, 3 wins and a loss.
Player NewRanked(const TestServer& server, std::int64_t rank, const std::string& name = "") {
    // The login comes first because it yields both the token and the id, and the standing and the
    // default name are built from that id.
    Player player;
    player.token = server.NewPlayer(&player.id);
    player.name = name.empty() ? "P" + player.id.substr(0, 8) : name;
    player.rank = rank;
    GiveStanding(player.id, Server::Standing{.rank = rank, .maxRank = rank, .wins = 3, .losses = 1});
    const JsonValue data = JsonValue::MakeObject({{"dp_u", player.name}, {"dp_r", std::to_string(rank)}});
    const auto answer =
        server.Post("/backend/v1/user-data/update", JsonValue::MakeObject({{"data", data}}), player.token);
    // A throw ends the test at once from any depth. A gtest ASSERT cannot stand here, since it
    // needs a function that returns void.
    if (answer.status != 200)
        throw std::runtime_error("The duel record was refused: " + answer.text);
    return player;
}

// The defaults of 3 wins and 1 loss match the standing that NewRanked gives. The route answers 409
// to figures that differ from the server's, so a test that changes the standing's figures has to
// pass its own here.
JsonValue Entry(const Player& player, const JsonValue& country, std::int64_t wins = 3, std::int64_t losses = 1) {
    return JsonValue::MakeObject({{"userId", player.id},
                                  {"index", 0},
                                  {"username", player.name},
                                  {"country", country},
                                  {"rank", player.rank},
                                  {"pastIndex", 0},
                                  {"wins", wins},
                                  {"losses", losses}});
}

// Hands back the answer unchecked, so that tests can expect a refusal as well as a success.
TestServer::Answer Put(const TestServer& server, const Player& player, const JsonValue& entry) {
    return server.Send("PUT", std::string(kPut), entry.Dump(), player.token);
}

// A failed ASSERT leaves only this helper: the test is marked as failed but runs on with the row
// missing.
void PutOk(const TestServer& server, const Player& player, const std::string& country) {
    const auto answer = Put(server, player, Entry(player, country));
    ASSERT_EQ(answer.status, 200) << answer.text;
}

// The country goes into the query as it is, without escaping. Tests rely on that to send escapes
// such as %58%54 themselves.
std::string CountryPath(const std::string& country) {
    return "/leaderboard/v1/players/country?country=" + country;
}

/// The `data` of a board's reply.
JsonValue Board(const TestServer& server, const Player& player, const std::string& path) {
    const auto answer = server.Send("GET", path, "", player.token);
    // EXPECT instead of ASSERT because a value has to be returned. Without a `data` member the
    // caller gets a default JsonValue, in which a later Find may have nothing to give.
    EXPECT_EQ(answer.status, 200) << answer.text;
    const JsonValue* data = answer.body.Find("data");
    return data ? *data : JsonValue();
}

std::vector<std::string> Ids(const JsonValue& rows) {
    std::vector<std::string> ids;
    // Row order is kept, so comparing the result checks the order of the board and not just who is
    // on it.
    for (const JsonValue& row : rows.AsArray())
        ids.push_back(row.Find("userId")->AsText());
    return ids;
}

std::vector<std::int64_t> Indexes(const JsonValue& rows) {
    std::vector<std::int64_t> indexes;
    for (const JsonValue& row : rows.AsArray())
        indexes.push_back(row.Find("index")->AsInt());
    return indexes;
}

/// Board order: the highest rank first, and equal ranks by player id in byte order.
void SortAsBoard(std::vector<Player>& players) {
    std::ranges::sort(
        players, [](const Player& a, const Player& b) { return a.rank != b.rank ? a.rank > b.rank : a.id < b.id; });
}

/// A store that no other test and no server writes: a fresh SQLite file, or a fresh database in the fixture's
/// PostgreSQL cluster, so that counts damaged on purpose are seen by nobody else.
std::unique_ptr<Server::Database> PrivateStore() {
    // The variable names the fixture's folder, whose `database` file holds the cluster's address.
    // If either is absent, the store comes from OpenTestDatabase instead.
    const char* folder = std::getenv("ULVARO_TEST_SERVER");
    const auto address = folder ? std::filesystem::path(folder) / "database" : std::filesystem::path();
    if (!folder || !std::filesystem::exists(address))
        return OpenTestDatabase();
    std::string shared;
    std::getline(std::ifstream(address), shared);
    const std::string name = "boards_" + std::to_string(getpid());
    {
        // PostgreSQL refuses CREATE DATABASE and DROP DATABASE inside a transaction block, hence
        // the nontransaction. The drop clears what an earlier process with the same id may have
        // left, and the braces close this connection before the new database is opened.
        pqxx::connection connection(shared);
        pqxx::nontransaction work(connection);
        work.exec("DROP DATABASE IF EXISTS " + name);
        work.exec("CREATE DATABASE " + name);
    }
    // Only the part after the last slash is exchanged: an address ending in /main ends in
    // /boards_4242 for process 4242, with host and login kept.
    return Server::OpenDatabase(shared.substr(0, shared.rfind('/') + 1) + name);
}

}  // namespace

TEST(Leaderboard, EveryRouteWantsAKnownToken) {
    const TestServer server;
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"PUT", std::string(kPut)}, {"GET", std::string(kGlobal)}, {"GET", CountryPath("DE")}}) {
        // One request without a token and one with a token that was never given out: both have to
        // fail in the same way, before the body or the country matters.
        for (const std::string& token : {std::string(), std::string(43, 'A')}) {
            const auto answer = server.Send(method, path, "{}", token);
            EXPECT_EQ(answer.status, 401) << method << ' ' << path;
            EXPECT_EQ(answer.Code(), 1001);
        }
    }
}

TEST(Leaderboard, RefusesAnEntryOfAnotherPlayerOrWithBadFiguresAndKeepsNoRow) {
    const TestServer server;
    const Player player = NewRanked(server, 10);
    const Player other = NewRanked(server, 20);
    struct Case {
        std::string what;
        std::function<void(JsonValue&)> change;
        int status;
    };
    // Each change spoils one fresh, valid entry. The statuses tell the causes apart: 403 for an id
    // that is not the caller's, 400 for figures that are missing or not whole numbers from zero
    // up, 409 for well-formed figures that disagree with the standing of 3 wins and 1 loss.
    const std::vector<Case> cases = {
        {"another player's id", [&](JsonValue& e) { e.Set("userId", other.id); }, 403},
        {"an empty id", [](JsonValue& e) { e.Set("userId", ""); }, 403},
        {"negative wins", [](JsonValue& e) { e.Set("wins", -1); }, 400},
        {"wins as text", [](JsonValue& e) { e.Set("wins", "3"); }, 400},
        {"fractional losses", [](JsonValue& e) { e.Set("losses", 1.5); }, 400},
        {"more wins than the server counted", [](JsonValue& e) { e.Set("wins", 4); }, 409},
        {"fewer losses than the server counted", [](JsonValue& e) { e.Set("losses", 0); }, 409},
        {"no losses",
         [](JsonValue& e) {
             e = JsonValue::MakeObject({{"userId", e.Find("userId")->AsText()}});
         },
         400},
        {"no object", [](JsonValue& e) { e = JsonValue::MakeArray(); }, 400},
    };
    // The entry is built anew in each round, so one case's change cannot be the reason for the
    // next refusal.
    for (const Case& each : cases) {
        JsonValue entry = Entry(player, "XR");
        each.change(entry);
        EXPECT_EQ(Put(server, player, entry).status, each.status) << each.what;
    }
    // Sent through Send as raw text, because a body that breaks off in the middle of an object
    // cannot be made from a JsonValue.
    EXPECT_EQ(server.Send("PUT", std::string(kPut), "{\"wins\":", player.token).status, 400);
    // A player who has stored no name yet has no row to show.
    Player unnamed;
    // This player has no standing, so the entry claims 0 wins and 0 losses. That leaves the
    // missing name as the reason for the 400.
    unnamed.token = server.NewPlayer(&unnamed.id);
    EXPECT_EQ(Put(server, unnamed, Entry(unnamed, "XR", 0, 0)).status, 400);

    // The caller was refused in every case so far and must not appear either: `player` is left out
    // of the reply altogether, not sent as null.
    const JsonValue board = Board(server, player, CountryPath("XR"));
    EXPECT_EQ(board.Find("total")->AsInt(), 0);
    EXPECT_EQ(board.Find("player"), nullptr);
    EXPECT_EQ(board.Find("players")->AsArray().size(), 0U);
    // Without an id the entry is the caller's.
    const JsonValue anonymous = JsonValue::MakeObject({{"country", "XR"}, {"wins", 3}, {"losses", 1}});
    EXPECT_EQ(Put(server, player, anonymous).status, 200);
    EXPECT_EQ(Board(server, player, CountryPath("XR")).Find("total")->AsInt(), 1);
}

TEST(Leaderboard, TheRowShowsTheStoredNameRankWinsAndLosses) {
    const TestServer server;
    const Player player = NewRanked(server, 42, "Stored name");
    // The entry claims another name, a huge rank and a negative past position. Only its country
    // may reach the row; name and rank must come from what the server has stored.
    JsonValue entry = Entry(player, "XS");
    entry.Set("username", "<b>Someone else</b>");
    entry.Set("rank", 999999);
    entry.Set("index", 0);
    entry.Set("pastIndex", -5);
    ASSERT_EQ(Put(server, player, entry).status, 200);
    // `own` has to be a copy, since the board it is found in is a temporary that ends with this
    // statement. The player is alone on XS, so its index is 0, and without a snapshot its past
    // position is the present one counted from one, here 1.
    const JsonValue own = *Board(server, player, CountryPath("XS")).Find("player");
    EXPECT_EQ(own, JsonValue::MakeObject({{"userId", player.id},
                                          {"index", 0},
                                          {"username", "Stored name"},
                                          {"country", "XS"},
                                          {"rank", 42},
                                          {"pastIndex", 1},
                                          {"wins", 3},
                                          {"losses", 1}}));
}

TEST(Leaderboard, OnlyTwoCapitalLettersNameACountryAndNoneIsWrittenNull) {
    const TestServer server;
    // The second value is the text that the reply shows, so a missing country is the string "null"
    // and not a JSON null. In UTF-8 the letter Ä takes two bytes, so a check of the length alone
    // would let it through.
    const std::vector<std::pair<JsonValue, std::string>> cases = {
        {"XT", "XT"},  {"xt", "null"}, {"null", "null"},  {"", "null"},   {"XTT", "null"},
        {"X", "null"}, {5, "null"},    {nullptr, "null"}, {"X'", "null"}, {"Ä", "null"},
    };
    for (const auto& [sent, shown] : cases) {
        const Player player = NewRanked(server, 5);
        ASSERT_EQ(Put(server, player, Entry(player, sent)).status, 200) << sent.Dump();
        // The global board is asked because a player without a country still has a row there, and
        // on no country board.
        const JsonValue global = Board(server, player, std::string(kGlobal));
        ASSERT_NE(global.Find("player"), nullptr);
        EXPECT_EQ(global.Find("player")->Find("country")->AsText(), shown) << sent.Dump();
    }
    // The country's value in the query is read with its escapes; one that names no country gives an empty board.
    const Player player = NewRanked(server, 5);
    // The two escapes decode to XT. Just one of the cases above was stored under that code, hence
    // the total of 1. The asking player has put no entry and may still read the board.
    EXPECT_EQ(Board(server, player, CountryPath("%58%54")).Find("total")->AsInt(), 1);
    // The third value decodes to XT' OR 1=1. It must be compared as one whole text, which names no
    // country, and so must not show the XT row. The fourth is two zero bytes.
    for (const char* query : {"", "x", "XT%27%20OR%201%3D1", "%00%00", "null"}) {
        const JsonValue board = Board(server, player, CountryPath(query));
        EXPECT_EQ(board.Find("total")->AsInt(), 0) << query;
        EXPECT_EQ(board.Find("players")->AsArray().size(), 0U) << query;
    }
    EXPECT_EQ(Board(server, player, "/leaderboard/v1/players/country").Find("total")->AsInt(), 0);
}

TEST(Leaderboard, AFullCountryBoardGivesTheTopTheCloseRowsAndUniquePositions) {
    const TestServer server;
    // 56 players with many equal ranks, so that positions depend on the order of ids.
    std::vector<Player> players;
    // Since 5 and 7 share no factor, seven rounds give the ranks 0, 5, 3, 1, 6, 4, 2. The 56
    // players thus make eight for each rank, and the order of joining differs from the order of
    // the board.
    for (int i = 0; i < 56; ++i) {
        players.push_back(NewRanked(server, (i * 5) % 7));
        PutOk(server, players.back(), "XU");
    }
    SortAsBoard(players);
    std::vector<std::string> order;
    order.reserve(players.size());
    for (const Player& player : players)
        order.push_back(player.id);
    // The positions sit where the reply changes its shape: at the start, where fewer than two rows
    // lie above; on both sides of the top's last row, 49; and at the end, where 53 is the last
    // with two rows below.
    for (std::size_t position : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{49}, std::size_t{50},
                                 std::size_t{51}, std::size_t{53}, std::size_t{54}, std::size_t{55}}) {
        const JsonValue board = Board(server, players[position], CountryPath("XU"));
        SCOPED_TRACE("at " + std::to_string(position));
        EXPECT_EQ(board.Find("total")->AsInt(), 56);
        EXPECT_EQ(Ids(*board.Find("players")), std::vector<std::string>(order.begin(), order.begin() + 50));
        std::vector<std::int64_t> top(50);
        std::iota(top.begin(), top.end(), 0);
        EXPECT_EQ(Indexes(*board.Find("players")), top);
        EXPECT_EQ(board.Find("player")->Find("index")->AsInt(), static_cast<std::int64_t>(position));
        // The close rows run from `above` up to but not including `below`, without the own row.
        // Position 1 gives 0 and 4, so row 0 is above and rows 2 and 3 are below. Position 54
        // gives 52 and 56, which leaves only row 55 below.
        const std::size_t above = position < 2 ? 0 : position - 2;
        const std::size_t below = std::min(order.size(), position + 3);
        EXPECT_EQ(Ids(*board.Find("upperClosePlayers")),
                  std::vector<std::string>(order.begin() + static_cast<std::ptrdiff_t>(above),
                                           order.begin() + static_cast<std::ptrdiff_t>(position)));
        EXPECT_EQ(Ids(*board.Find("lowerClosePlayers")),
                  std::vector<std::string>(order.begin() + static_cast<std::ptrdiff_t>(position) + 1,
                                           order.begin() + static_cast<std::ptrdiff_t>(below)));
        // Upper and lower rows joined must count up without a gap except at the own position: for
        // 50 that is 48, 49, 51, 52.
        std::vector<std::int64_t> closeIndexes;
        for (std::size_t i = above; i < below; ++i) {
            if (i != position)
                closeIndexes.push_back(static_cast<std::int64_t>(i));
        }
        std::vector<std::int64_t> shown = Indexes(*board.Find("upperClosePlayers"));
        const std::vector<std::int64_t> lower = Indexes(*board.Find("lowerClosePlayers"));
        shown.insert(shown.end(), lower.begin(), lower.end());
        EXPECT_EQ(shown, closeIndexes);
    }

    // On the global board, whoever else is on it, the close rows are those just before and after the own row.
    for (const Player& player : {players.front(), players[30], players.back()}) {
        const JsonValue global = Board(server, player, std::string(kGlobal));
        // A reference into `global`, valid only as long as that reply lives, which is to the end
        // of this round.
        const JsonValue& own = *global.Find("player");
        const std::int64_t index = own.Find("index")->AsInt();
        // The same order as SortAsBoard, restated for JSON rows because other players on the
        // global board have no Player here.
        const auto before = [](const JsonValue& a, const JsonValue& b) {
            const std::int64_t rankA = a.Find("rank")->AsInt();
            const std::int64_t rankB = b.Find("rank")->AsInt();
            return rankA != rankB ? rankA > rankB : a.Find("userId")->AsText() < b.Find("userId")->AsText();
        };
        // Starts at the first close row's index. With index 7 and two rows above, the loop sees 5
        // and 6 and leaves `expected` at 7, the own row. The increment before use then makes the
        // rows below 8 and 9.
        std::int64_t expected = index - static_cast<std::int64_t>(global.Find("upperClosePlayers")->AsArray().size());
        for (const JsonValue& row : global.Find("upperClosePlayers")->AsArray()) {
            EXPECT_TRUE(before(row, own));
            EXPECT_EQ(row.Find("index")->AsInt(), expected++);
        }
        for (const JsonValue& row : global.Find("lowerClosePlayers")->AsArray()) {
            EXPECT_TRUE(before(own, row));
            EXPECT_EQ(row.Find("index")->AsInt(), ++expected);
        }
        EXPECT_LT(index, global.Find("total")->AsInt());
    }
}

TEST(Leaderboard, ARowMovesWithItsRankAndItsCountry) {
    const TestServer server;
    std::vector<Player> players;
    // The ranks are 10, 20, 30 and 40, so the first player made is the last on the board, at index
    // 3.
    for (int i = 0; i < 4; ++i) {
        players.push_back(NewRanked(server, std::int64_t{10} * (i + 1)));
        PutOk(server, players.back(), "XV");
    }
    const Player& last = players.front();
    EXPECT_EQ(Board(server, last, CountryPath("XV")).Find("player")->Find("index")->AsInt(), 3);

    // A higher rank that duels brought: the row goes to the top at once.
    GiveStanding(last.id, Server::Standing{.rank = 1000, .maxRank = 1000, .wins = 3, .losses = 1});
    JsonValue board = Board(server, last, CountryPath("XV"));
    // Still 4: the row was moved by the new standing alone, without another PUT, and its old place
    // was given up.
    EXPECT_EQ(board.Find("total")->AsInt(), 4);
    EXPECT_EQ(board.Find("player")->Find("index")->AsInt(), 0);
    EXPECT_EQ(board.Find("player")->Find("rank")->AsInt(), 1000);

    // Another country: off the old board, onto the new one.
    PutOk(server, players[1], "XW");
    EXPECT_EQ(Board(server, players[1], CountryPath("XV")).Find("total")->AsInt(), 3);
    EXPECT_EQ(Board(server, players[1], CountryPath("XV")).Find("player"), nullptr);
    board = Board(server, players[1], CountryPath("XW"));
    EXPECT_EQ(board.Find("total")->AsInt(), 1);
    EXPECT_EQ(board.Find("player")->Find("index")->AsInt(), 0);
    // No country: on no country board at all.
    PutOk(server, players[1], "null");
    EXPECT_EQ(Board(server, players[1], CountryPath("XW")).Find("total")->AsInt(), 0);

    const auto store = OpenServerDatabase();
    // Begins at -1 so that the expected 0 can only come from the count. After the moves between
    // ranks and countries above, it shows that the kept counts followed each of them in the
    // server's own store.
    std::int64_t differences = -1;
    store->Read([&](Server::Sql& sql) { differences = Server::Leaderboard::CountDifferences(sql); });
    EXPECT_EQ(differences, 0);
}

TEST(Leaderboard, PastIndexIsTheOneBasedPositionAtTheSnapshot) {
    const TestServer server;
    std::vector<Player> players;
    // The ranks 100, 99 and 98 give the snapshot positions 1, 2 and 3.
    for (int i = 0; i < 3; ++i) {
        players.push_back(NewRanked(server, 100 - i));
        PutOk(server, players.back(), "XX");
    }
    const auto store = OpenServerDatabase();
    Server::Leaderboard::SnapshotBoard(*store, "XX");
    // The last climbs to the top; a newcomer comes after the snapshot.
    GiveStanding(players[2].id, Server::Standing{.rank = 500, .maxRank = 500, .wins = 3, .losses = 1});
    const Player newcomer = NewRanked(server, 1);
    PutOk(server, newcomer, "XX");

    const JsonValue board = Board(server, newcomer, CountryPath("XX"));
    std::vector<std::pair<std::string, std::int64_t>> past;
    for (const JsonValue& row : board.Find("players")->AsArray())
        past.emplace_back(row.Find("userId")->AsText(), row.Find("pastIndex")->AsInt());
    // The board now runs 500, 100, 99, 1, while the past positions stay 3, 1, 2. The newcomer is
    // not in the snapshot and gets its present index 3 plus one, which is 4.
    const std::vector<std::pair<std::string, std::int64_t>> expected = {
        {players[2].id, 3}, {players[0].id, 1}, {players[1].id, 2}, {newcomer.id, 4}};
    EXPECT_EQ(past, expected);
    EXPECT_EQ(board.Find("player")->Find("pastIndex")->AsInt(), 4);
}

TEST(Leaderboard, ASnapshotKeepsOnlyItsOwnRowsAndLeavesPostgreSQLPlanningByThem) {
    const auto store = PrivateStore();
    const bool postgres = store->Kind() == "PostgreSQL";
    Server::Leaderboard::Seed(*store, 2000, 5);
    // The first fills the table; the second fills it again and deletes what the first wrote.
    for (int snapshot = 1; snapshot <= 2; ++snapshot) {
        Server::Leaderboard::Snapshot(*store, 0);
        std::int64_t rows = 0;
        // Holds `reltuples`, the row estimate that PostgreSQL's planner works with. It is kept in
        // the catalogue and does not follow each write, so it would be out of date after a
        // snapshot that did not see to it.
        std::int64_t planned = 0;
        store->Read([&](Server::Sql& sql) {
            rows = Server::AsInt(*sql.QueryOne("SELECT COUNT(*) FROM leaderboard_snapshot", {}));
            if (postgres) {
                planned = Server::AsInt(*sql.QueryOne(
                    "SELECT CAST(reltuples AS BIGINT) FROM pg_class WHERE relname = 'leaderboard_snapshot'", {}));
            }
        });
        // Each player on the world's board and on the country's.
        EXPECT_EQ(rows, 4000) << "snapshot " << snapshot;
        if (postgres) {
            // One percent of 4000 allows a difference of 40, because the figure is an estimate. An
            // estimate that took in both the old and the new rows would be near 8000 and fail.
            EXPECT_NEAR(static_cast<double>(planned), static_cast<double>(rows), rows / 100.0)
                << "snapshot " << snapshot;
        }
    }
}

TEST(Leaderboard, CountsAgreeWithTheIndexAndAreRebuiltWhenTheyDiffer) {
    const auto store = PrivateStore();
    std::random_device device;
    // The seed is drawn anew for every run, so different boards are tried over time.
    Server::Leaderboard::Seed(*store, 3000, device());
    std::vector<Server::SqlRow> sample;
    store->Read([&](Server::Sql& sql) {
        EXPECT_EQ(Server::Leaderboard::CountDifferences(sql), 0);
        // Ordering by id and not by score spreads the sample over the board, since the ids say
        // nothing of the rank.
        sample = sql.Query(
            "SELECT player_id, score, country FROM leaderboard_entry WHERE username LIKE 'Seeded#%' "
            "ORDER BY player_id LIMIT 200",
            {});
        for (const Server::SqlRow& row : sample) {
            const std::string& id = Server::AsText(row[0]);
            const std::int64_t score = Server::AsInt(row[1]);
            for (const std::string& board : {std::string(), Server::AsText(row[2])}) {
                // Counting the rows directly is the yardstick. The position taken from the kept
                // counts, and below the index in a full reply, must both equal it for each player
                // on both boards.
                const std::int64_t counted = Server::Leaderboard::PositionByCounting(sql, board, score, id);
                EXPECT_EQ(Server::Leaderboard::Position(sql, board, score, id), counted)
                    << id << " on '" << board << "'";
                // A reply sums the blocks of scores above, then the counts within the player's own block.
                const auto own = Server::Leaderboard::Get(sql, board, id).own;
                ASSERT_TRUE(own.has_value()) << id;
                EXPECT_EQ(own->index, counted) << id << " in the reply of '" << board << "'";
            }
        }
    });
    // An empty sample would let the loops above pass without checking anything, and its first two
    // rows supply the boards that are damaged next.
    ASSERT_FALSE(sample.empty());
    // Damaged counts of one board are found and made anew.
    store->Transact([&](Server::Sql& sql) {
        // Two kinds of damage, a wrong number and missing rows, in two different count tables.
        sql.Execute("UPDATE rank_count SET n = n + 5 WHERE board = ?", {Server::AsText(sample[0][2])});
        sql.Execute("DELETE FROM tie_count WHERE board = ?", {Server::AsText(sample[1][2])});
    });
    // True means that differences were found and the counts rebuilt, false that they already
    // agreed. The second call therefore proves that the first one's repair was complete.
    EXPECT_TRUE(Server::Leaderboard::CheckCounts(*store));
    EXPECT_FALSE(Server::Leaderboard::CheckCounts(*store));
    // If no row matched block -1, the update would change nothing and the check below would return
    // false, so this also shows that such a block is kept.
    store->Transact([&](Server::Sql& sql) { sql.Execute("UPDATE rank_block SET n = n - 1 WHERE block = -1", {}); });
    EXPECT_TRUE(Server::Leaderboard::CheckCounts(*store));
    // So are the boards' sizes, missing as in a store kept before there were any.
    store->Transact([](Server::Sql& sql) { sql.Execute("DELETE FROM board_size", {}); });
    EXPECT_TRUE(Server::Leaderboard::CheckCounts(*store));
    std::int64_t size = 0;
    store->Read([&](Server::Sql& sql) { size = Server::Leaderboard::Get(sql, "", "").total; });
    EXPECT_EQ(size, 3000);
}

TEST(Leaderboard, SeededRowsGoFirstToTheStoresAccounts) {
    const auto store = PrivateStore();
    const std::vector<std::string> accounts = {"00000000000000A1", "00000000000000A2", "00000000000000A3"};
    // The accounts have to be stored before Seed runs, since it gives rows to the accounts it
    // finds.
    store->Transact([&](Server::Sql& sql) {
        for (const std::string& id : accounts)
            sql.Execute("INSERT INTO player (id, created_at, last_login_at) VALUES (?, 0, 0)", {id});
    });
    Server::Leaderboard::Seed(*store, 50, 3);
    store->Read([&](Server::Sql& sql) {
        // The three accounts count among the 50; rows made for them on top would give 53.
        EXPECT_EQ(Server::AsInt(*sql.QueryOne("SELECT COUNT(*) FROM leaderboard_entry", {})), 50);
        for (const std::string& id : accounts) {
            // The account's own reply finds its place and the players around it.
            const Server::Leaderboard::View view = Server::Leaderboard::Get(sql, "", id);
            ASSERT_TRUE(view.own.has_value()) << id;
            EXPECT_EQ(view.own->entry.playerId, id);
            // Only one side may be empty: the first row has nobody above it and the last nobody
            // below.
            EXPECT_FALSE(view.above.empty() && view.below.empty()) << id;
        }
    });
}

namespace {

/// A board's rows as one text, every field that a reply shows among it.
std::string TopShown(const std::vector<Server::Leaderboard::Row>& rows) {
    // One line for each row, so a failed comparison shows which player and which field differ.
    std::string text;
    for (const Server::Leaderboard::Row& row : rows) {
        text += row.entry.playerId + ' ' + row.entry.username + ' ' + row.entry.country + ' ' +
                std::to_string(row.entry.rank) + ' ' + std::to_string(row.entry.wins) + ' ' +
                std::to_string(row.entry.losses) + ' ' + std::to_string(row.index) + ' ' +
                std::to_string(row.pastIndex) + '\n';
    }
    return text;
}

// The id is `i` as 16 hexadecimal digits, 31 giving fourteen zeros and 1F, and the array has one
// more place for the closing zero. With the padding, byte order of ids is the order of `i`. The
// same `i` is the same player, so a second Put moves or changes that row. Wins equal the rank, so
// a reply that mixes an old figure with a new one shows it.
Server::Leaderboard::Entry MadeEntry(int i, std::int64_t rank, std::string country = "US") {
    char id[17];
    std::snprintf(id, sizeof id, "%016X", static_cast<unsigned>(i));
    return {.playerId = id,
            .username = "Made#" + std::to_string(i),
            .country = std::move(country),
            .rank = rank,
            .wins = rank,
            .losses = 0};
}

}  // namespace

namespace {

// The headings keep the parts apart: a row that slips from above to below the own one changes the
// text even if the rows read in sequence are the same.
std::string ViewShown(const Server::Leaderboard::View& view) {
    std::string text = "total " + std::to_string(view.total) + "\ntop\n" + TopShown(view.Top()) + "above\n" +
                       TopShown(view.above) + "own\n";
    if (view.own)
        text += TopShown({*view.own});
    return text + "below\n" + TopShown(view.below);
}

}  // namespace

// A reply read from the store as the route reads it (on PostgreSQL in one statement while the top is kept) shows what
// one read in a transaction shows, for callers at the top, at the bottom, between and off the board, on both boards.
TEST(Leaderboard, AReplyReadFromTheStoreShowsWhatATransactionsReadShows) {
    const auto store = PrivateStore();
    store->Transact([](Server::Sql& sql) {
        // Ranks come in groups of three equal ones, 1000, 1000, 1000, 1010 and so on, so ids
        // decide many places. Each country gets 35 of the 70 players.
        for (int i = 0; i < 70; ++i)
            Server::Leaderboard::Put(sql, MadeEntry(i, 1000 + 10 * (i / 3), i % 2 == 0 ? "US" : "DE"), 1);
    });
    Server::Leaderboard::Snapshot(*store, 2);
    // Moved after the snapshot so that past and present differ. Player 3 had the 64 players from 6
    // upwards before it, so its past position on the global board is 65, and now its index is 0.
    store->Transact([](Server::Sql& sql) { Server::Leaderboard::Put(sql, MadeEntry(3, 5000, "DE"), 3); });
    // Shared by all callers, so top rows kept for one are used for the next. The own row and its
    // neighbours must still be the asking caller's.
    Server::Leaderboard::TopRows tops;
    // Player 3 leads, 0 is near the end in a group of equals, 31 and 34 are in between, and 500
    // has no row at all. Player 3 is also off the US board, being in DE.
    for (const int caller : {0, 3, 31, 34, 69, 500}) {
        const std::string id = MadeEntry(caller, 0).playerId;
        for (const std::string board : {"", "US", "DE"}) {
            Server::Leaderboard::View read;
            store->Read([&](Server::Sql& sql) { read = Server::Leaderboard::Get(sql, board, id); });
            // The first from the store finds no top kept, the second does.
            for (int time = 0; time < 2; ++time) {
                EXPECT_EQ(ViewShown(Server::Leaderboard::Get(*store, board, id, tops)), ViewShown(read))
                    << caller << " on '" << board << "', time " << time;
            }
        }
    }
}

TEST(Leaderboard, KeptTopRowsNeverOutliveAWriteThatChangesThem) {
    const auto store = PrivateStore();
    // 80 rows: the top's last row is near the middle, and writes move rows across it.
    store->Transact([](Server::Sql& sql) {
        // The ranks go from 1000 to 1790. A top of 50 holds players 30 to 79 on the global board,
        // but a country's 40 rows all fit in its top.
        for (int i = 0; i < 80; ++i)
            Server::Leaderboard::Put(sql, MadeEntry(i, 1000 + 10 * i, i % 2 == 0 ? "US" : "DE"), 1);
    });
    Server::Leaderboard::TopRows tops;
    // What a reply with the kept rows shows, beside the rows read afresh in the same state of the store.
    const auto expectFresh = [&](const std::string& after) {
        // Both reads happen inside one Read, so they see the same state and a difference can only
        // come from the kept rows.
        store->Read([&](Server::Sql& sql) {
            for (const std::string board : {"", "US", "DE"}) {
                EXPECT_EQ(TopShown(Server::Leaderboard::Get(sql, board, "", &tops).Top()),
                          TopShown(Server::Leaderboard::Get(sql, board, "").Top()))
                    << "board '" << board << "' after " << after;
            }
        });
    };
    const auto version = [&] {
        std::int64_t global = 0;
        store->Read([&](Server::Sql& sql) { global = Server::Leaderboard::Version(sql, ""); });
        return global;
    };
    expectFresh("the first rows");
    // `moves` speaks of the global board alone. A write far down on it can still change a
    // country's top, which expectFresh covers by comparing the US and DE boards too.
    struct Write {
        const char* what;
        Server::Leaderboard::Entry entry;
        /// Whether the global board's top changes with it.
        bool moves;
    };
    // The writes build on each other in this order. Made#2 keeps rank 1020 and only its wins go
    // from 1020 to 7. Player 3 was in DE and goes to US with its new rank, as that is MadeEntry's
    // default country. Players 77 and 4 keep their ranks and leave DE and US, whose boards must
    // both lose them.
    const std::vector<Write> writes = {
        {"a new row at the top", MadeEntry(100, 99'999), true},
        {"a new row far below the top", MadeEntry(101, 1), false},
        {"a row below the top that changes its wins",
         {.playerId = MadeEntry(2, 0).playerId, .username = "Made#2", .country = "US", .rank = 1020, .wins = 7},
         false},
        {"a top row that changes its name",
         {.playerId = MadeEntry(79, 0).playerId, .username = "Renamed", .country = "DE", .rank = 1790, .wins = 1790},
         true},
        {"a top row that falls far below", MadeEntry(78, 0, "DE"), true},
        {"a row from below into the top", MadeEntry(3, 5000), true},
        {"a top row that moves to another country", MadeEntry(77, 1770, "FR"), true},
        {"a row below the top that moves to another country", MadeEntry(4, 1040, "FR"), false},
    };
    for (const Write& write : writes) {
        const std::int64_t before = version();
        store->Transact([&](Server::Sql& sql) { Server::Leaderboard::Put(sql, write.entry, 2); });
        expectFresh(write.what);
        // A write that leaves the top as it was leaves the kept rows in use.
        EXPECT_EQ(version() != before, write.moves) << write.what;
    }
    // A board's snapshot taken again shows new past positions in its top.
    Server::Leaderboard::Snapshot(*store, Server::Leaderboard::kDayMs);
    expectFresh("a snapshot");
    // Player 200 passes the highest rank so far, 99'999. The former first row had past position 1
    // and now stands second, so taking the snapshot again makes it 2, which the kept rows have to
    // show.
    store->Transact([](Server::Sql& sql) { Server::Leaderboard::Put(sql, MadeEntry(200, 1'000'000), 3); });
    Server::Leaderboard::SnapshotBoard(*store, "");
    expectFresh("the global board's snapshot taken again");
}

TEST(Leaderboard, KeptTopRowsLiveAShortWhileWhereAnOlderServerWritesWithoutTheVersion) {
    const auto store = PrivateStore();
    store->Transact([](Server::Sql& sql) {
        for (int i = 0; i < 10; ++i)
            Server::Leaderboard::Put(sql, MadeEntry(i, 100 + i), 1);
    });
    const auto life = std::chrono::milliseconds(200);
    Server::Leaderboard::TopRows tops(life);
    // Reads through the kept rows, so the first call fills them and later calls show whether they
    // are still used.
    const auto shown = [&] {
        std::string top;
        store->Read([&](Server::Sql& sql) { top = TopShown(Server::Leaderboard::Get(sql, "", "", &tops).Top()); });
        return top;
    };
    // This first read has to come before the rename: it puts the old name into the kept rows.
    const std::string before = shown();
    const auto kept = std::chrono::steady_clock::now();
    // A server of an older release renames the top row and leaves the board's version as it was.
    store->Transact([](Server::Sql& sql) {
        sql.Execute("UPDATE leaderboard_entry SET username = 'Renamed' WHERE player_id = ?",
                    {MadeEntry(9, 0).playerId});
    });
    const std::string within = shown();
    // The clock is read after the rows, so a time under `life` covers the read as well. On a slow
    // machine the rows may have run out already, and then nothing is claimed about them.
    if (std::chrono::steady_clock::now() - kept < life) {
        EXPECT_EQ(within, before) << "the rows are kept while they live";
    }
    // `kept` was taken after the rows were read, so waiting a full life from it reaches past their
    // end.
    std::this_thread::sleep_until(kept + life);
    const std::string after = shown();
    EXPECT_NE(after, before);
    std::string fresh;
    store->Read([&](Server::Sql& sql) { fresh = TopShown(Server::Leaderboard::Get(sql, "", "").Top()); });
    // Being different from before is not enough; the rows must be exactly those that a read
    // without any kept rows gives.
    EXPECT_EQ(after, fresh);
}

TEST(Leaderboard, KeptTopRowsHoldUnderWritesAtOnce) {
    const auto store = PrivateStore();
    store->Transact([](Server::Sql& sql) {
        for (int i = 0; i < 60; ++i)
            Server::Leaderboard::Put(sql, MadeEntry(i, 100 + i), 1);
    });
    Server::Leaderboard::TopRows tops;
    // Counted by all the threads and judged once after they have joined, instead of an expectation
    // in each round.
    std::atomic<int> stale = 0;
    constexpr int kWriters = 4;
    std::vector<std::thread> writers;
    writers.reserve(kWriters);
    for (int t = 0; t < kWriters; ++t) {
        writers.emplace_back([&, t] {
            // A fixed seed for each thread repeats its choice of rows and ranks, though not how
            // the threads interleave. The players are 0 to 59 with `i` modulo 4 equal to `t`:
            // thread 1 moves 1, 5, 9 up to 57. No two threads write the same player, and every
            // write hits an existing row.
            std::mt19937 random(static_cast<unsigned>(t));
            for (int n = 0; n < 40; ++n) {
                // Rows of a few players, moved at random across the top's last row.
                const int i = static_cast<int>(random() % 15) * 4 + t;
                const std::int64_t rank = 100 + static_cast<std::int64_t>(random() % 60);
                // An exception that left the thread's function would end the whole process. After
                // a refused write the comparison still runs, as it holds in any state of the
                // store.
                try {
                    store->Transact([&](Server::Sql& sql) { Server::Leaderboard::Put(sql, MadeEntry(i, rank), 2); });
                } catch (const Server::StoreError&) {
                    // A race that PostgreSQL settled against this write again and again: not acknowledged.
                }
                // Once the write is acknowledged, the rows kept can only be those of this state or a later one.
                store->Read([&](Server::Sql& sql) {
                    // Other threads go on writing meanwhile, so both sides have to be read within
                    // this one Read to be comparable.
                    if (TopShown(Server::Leaderboard::Get(sql, "", "", &tops).Top()) !=
                        TopShown(Server::Leaderboard::Get(sql, "", "").Top()))
                        ++stale;
                });
            }
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    EXPECT_EQ(stale, 0);
}
