/*
 * Starts server processes, kills some of them in the middle of writes, and checks that what they
 * acknowledged is in the store afterwards. Other tests cover the cases in which a server refuses
 * to start, the modes of its files, and two processes meeting on one store. The tests take the
 * fixture's folder from ULVARO_TEST_SERVER, and OwnServer points that same variable at its own
 * folder, so that a TestServer made after it talks to the new process. The fixture's path is
 * therefore read before an OwnServer is made.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "TestServer.h"
#include "server/duels/DuelLedger.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/store/Database.h"
#include "support/ServerProcess.h"

namespace {

using ServerProcess::FirstLine;

/// A server of its own on the fixture's store, started and killed by the test.
class OwnServer {
public:
    OwnServer(const std::filesystem::path& fixture, const std::filesystem::path& folder) : folder(folder) {
        // The folder outlives a single server. In a test of several rounds the port file of the
        // killed one would still be here, and its port would be taken for that of the new one.
        std::filesystem::remove(folder / "port");
        // The first line of the fixture's `server` file is the program to run. Port 0 lets the
        // system pick a free port, which is why the port file is needed to learn it.
        std::vector<std::string> arguments = {FirstLine(fixture / "server"),
                                              "--listen",
                                              "127.0.0.1:0",
                                              "--port-file",
                                              (folder / "port").string(),
                                              "--data-dir",
                                              (folder / "data").string()};
        // With PostgreSQL the new process joins the fixture's database. Without it the store lies
        // in this folder's `data` and outlasts the process, so the next OwnServer on the same
        // folder finds what this one wrote.
        if (std::filesystem::exists(fixture / "database")) {
            arguments.emplace_back("--database");
            arguments.emplace_back(FirstLine(fixture / "database"));
        }
        pid = ServerProcess::Start(std::move(arguments), "/dev/null", folder / "port");
        // This changes the whole test process, and the destructor does not undo it.
        setenv("ULVARO_TEST_SERVER", folder.c_str(), 1);
    }
    ~OwnServer() { Kill(); }
    // Two copies would hold the same process id, and both would kill it and wait for it.
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    // A repeated call does nothing, because pid goes back to -1 once the process is reaped. So the
    // killer thread, the test and the destructor may call it one after another. The check also
    // keeps 0 and -1 from kill(), which takes them for a whole group of processes.
    void Kill() {
        if (pid <= 0)
            return;
        // SIGKILL cannot be caught, so the server gets no chance to finish a write or close its
        // store. Waiting for it then makes sure that it is gone before the store is opened again.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    pid_t Pid() const { return pid; }

private:
    std::filesystem::path folder;
    pid_t pid = -1;
};

// The number of rounds, 10 unless the variable sets another. Text that is not a number counts as 0
// rounds, and the test then fails for want of an acknowledged write.
int Kills() {
    const char* count = std::getenv("ULVARO_SERVER_KILLS");
    return count ? std::atoi(count) : 10;
}

// Counted apart from Kills(), so that either test can be run longer without the other.
int BoardKills() {
    const char* count = std::getenv("ULVARO_BOARD_KILLS");
    return count ? std::atoi(count) : 5;
}

/// Runs the server with `arguments` until it ends, as a shell would: gives its exit status and all it said.
std::pair<int, std::string> RunServer(const std::filesystem::path& fixture, const std::string& arguments) {
    // The idle exit is for a server that starts after all: the loop below reads until the output
    // ends. The line goes through a shell unquoted, so the paths in it must hold no spaces. popen
    // reads standard output alone, so errors are sent there too.
    const std::string command =
        FirstLine(fixture / "server") + " --listen 127.0.0.1:0 --idle-exit 1 " + arguments + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        throw std::runtime_error("Cannot start the server");
    std::string said;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, output))
        said += chunk;
    // pclose waits for the command and gives a wait status, not an exit code. On Linux an exit
    // code of 1 arrives as 256, and WEXITSTATUS turns it back into 1.
    return {WEXITSTATUS(pclose(output)), said};
}

}  // namespace

// Each round is one life of the server: log in, change the ranks directly in the store, write
// board rows until the kill, then open the store and compare the rows and counts.
TEST(ServerKills, TheBoardsCountsEqualARecountAfterKillsDuringWrites) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const std::filesystem::path folder = fixture / ("board-kills-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto openStore = [&] {
        return std::filesystem::exists(fixture / "database")
                   ? Server::OpenDatabase(FirstLine(fixture / "database"))
                   : Server::OpenDatabase((folder / "data" / "server.db").string());
    };
    constexpr int kPlayers = 6;
    // "null" is sent for a player without a country. Such a row reads back as empty text, which
    // the check below turns into "null" again.
    const std::vector<std::string> countries = {"YA", "YB", "null"};
    // The same devices log in every round, so their players and rows go on from one life to the
    // next.
    std::vector<std::string> devices;
    devices.reserve(kPlayers);
    for (int i = 0; i < kPlayers; ++i)
        devices.push_back(NewDeviceId());
    struct Row {
        std::int64_t rank = -1;
        std::string country;
        bool operator==(const Row&) const = default;
    };
    // What each player's row holds by the last acknowledged write, and what a write in flight at the kill would make.
    std::map<std::string, Row> acknowledged;
    std::map<std::string, Row> inFlight;
    std::map<std::string, std::int64_t> ranks;
    // The seed is fixed, but the number of draws in the write loop depends on timing, so two runs
    // still differ.
    std::mt19937 random(11);
    int writes = 0;
    for (int round = 0; round < BoardKills(); ++round) {
        {
            // The inner block ends the server and its client before the store is opened for the
            // recount.
            OwnServer server(fixture, folder);
            const TestServer client;
            std::vector<std::pair<std::string, std::string>> players;
            for (const std::string& device : devices) {
                const auto login =
                    client.Post("/backend/v1/login", Engine::JsonValue::MakeObject({{"deviceId", device}}));
                ASSERT_EQ(login.status, 200) << login.text;
                players.emplace_back(login.body.Find("playerId")->AsText(), login.body.Find("token")->AsText());
            }
            // The ranks that duels brought since the last life, which move the rows that there are at once.
            {
                const auto store = openStore();
                for (const auto& [id, token] : players) {
                    ranks[id] = std::uniform_int_distribution(0, 20)(random);
                    store->Transact([&](Server::Sql& sql) {
                        Server::DuelLedger::Store(sql, id, Server::Standing{.rank = ranks[id], .maxRank = 20}, 0);
                    });
                    // The new rank also changes the board row that the player already has, so the
                    // row expected of the store has to follow. A player without an acknowledged
                    // row has nothing to follow yet.
                    if (const auto known = acknowledged.find(id); known != acknowledged.end())
                        known->second.rank = ranks[id];
                }
            }
            std::atomic<bool> killed = false;
            // The delay is drawn here: the writes below draw from the same source.
            const std::chrono::milliseconds delay(std::uniform_int_distribution(5, 80)(random));
            std::thread killer([&] {
                std::this_thread::sleep_for(delay);
                // The flag goes up before the kill, so a request that fails because of the kill is
                // the last one the loop sends.
                killed = true;
                server.Kill();
            });
            inFlight.clear();
            while (!killed) {
                const auto& [id, token] = players[random() % players.size()];
                // The rank is not part of the request. The server takes it from the standing
                // stored above, so the expected row does the same.
                const Row row{.rank = ranks[id], .country = countries[random() % countries.size()]};
                try {
                    const auto stored = client.Post(
                        "/backend/v1/user-data/update",
                        Engine::JsonValue::MakeObject({{"data", Engine::JsonValue::MakeObject({{"dp_u", "Killed"}})}}),
                        token);
                    if (stored.status != 200)
                        continue;
                    // Noted before the request goes out. If the server stores the row and dies
                    // before it answers, Send throws, and this entry alone explains the row that
                    // is found later.
                    inFlight[id] = row;
                    const auto put = client.Send(
                        "PUT", "/leaderboard/v1/players",
                        Engine::JsonValue::MakeObject({{"country", row.country}, {"wins", 0}, {"losses", 0}}).Dump(),
                        token);
                    // An answer of 200 settles the write: from here this row alone is right for
                    // the player, until the next request is sent.
                    if (put.status == 200) {
                        acknowledged[id] = row;
                        inFlight.erase(id);
                        ++writes;
                    }
                } catch (const std::exception&) {
                    // The server died in the middle: the write was never acknowledged.
                }
            }
            // The thread refers to `server` and `killed`, so it must end before they go out of
            // scope.
            killer.join();
        }
        const auto store = openStore();
        store->Read([&](Server::Sql& sql) {
            // The counts are kept apart from the rows. No difference after a kill means that a row
            // and its counts were stored together or not at all.
            EXPECT_EQ(Server::Leaderboard::CountDifferences(sql), 0) << "after kill " << round;
            for (auto& [id, row] : acknowledged) {
                const auto rows =
                    sql.Query("SELECT duel_rank, country FROM leaderboard_entry WHERE player_id = ?", {id});
                // Keeps rows[0] from being read where there is no row. The assertion leaves just
                // this lambda, so the next rounds still run.
                ASSERT_EQ(rows.size(), 1U) << id << " was acknowledged and is lost, kill " << round;
                const Row kept{.rank = Server::AsInt(rows[0][0]),
                               .country = Server::AsText(rows[0][1]).empty() ? "null" : Server::AsText(rows[0][1])};
                // With {5, "YA"} acknowledged and {5, "YB"} in flight, either may be found after
                // the kill. {5, "null"} would be neither, and fails.
                const auto pending = inFlight.find(id);
                EXPECT_TRUE(kept == row || (pending != inFlight.end() && kept == pending->second))
                    << id << " after kill " << round;
                // A write in flight at the kill may have been kept; the next life goes on from what was.
                row = kept;
            }
        });
    }
    // Without a single acknowledged write the checks above would have had no rows to compare and
    // would pass for nothing.
    EXPECT_GT(writes, 0);
    std::cout << writes << " acknowledged board writes over " << BoardKills() << " kills\n";
    // The last OwnServer left the variable on `folder`, which is removed next.
    setenv("ULVARO_TEST_SERVER", fixture.c_str(), 1);
    std::filesystem::remove_all(folder);
}

TEST(ServerKills, EveryAcknowledgedWriteIsThereAfterARestart) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const std::filesystem::path folder = fixture / ("kills-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string device = NewDeviceId();
    constexpr int kKeys = 40;
    std::map<std::string, long> acknowledged;
    std::mt19937 random(7);
    // One counter over all rounds, so a later write to a key has a greater value than an earlier
    // one. The comparison with stored values rests on that.
    long next = 0;

    for (int round = 0; round < Kills(); ++round) {
        OwnServer server(fixture, folder);
        const TestServer client;
        const auto login = client.Post("/backend/v1/login", Engine::JsonValue::MakeObject({{"deviceId", device}}));
        ASSERT_EQ(login.status, 200) << login.text;
        // What the last life acknowledged must all be here.
        const Engine::JsonValue& data = *login.body.Find("userData");
        // Empty in the first round. After that each round checks what the lives before it
        // acknowledged, out of the data that the login returns.
        for (const auto& [key, value] : acknowledged) {
            const Engine::JsonValue* stored = data.Find(key);
            ASSERT_NE(stored, nullptr) << key << " was acknowledged and is lost, round " << round;
            // A greater value is a write that was kept although its answer was lost. With 43
            // acknowledged for k3 (43 % 40 = 3) and 83 in flight, both 43 and 83 pass, while the
            // older 3 fails.
            EXPECT_GE(std::stol(stored->Find("value")->AsText()), value) << key << ", round " << round;
        }
        const std::string token = login.body.Find("token")->AsText();

        // Writes go on while the killer waits a random moment.
        std::atomic<bool> killed = false;
        std::thread killer([&] {
            // The delay may be drawn in the thread here, because the write loop draws nothing from
            // `random`.
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution(5, 60)(random)));
            killed = true;
            server.Kill();
        });
        while (!killed) {
            // Counted up before the request, so the value of a failed write is not used again.
            const long value = ++next;
            const std::string key = "k" + std::to_string(value % kKeys);
            try {
                const auto write =
                    client.Post("/backend/v1/user-data/update",
                                Engine::JsonValue::MakeObject(
                                    {{"data", Engine::JsonValue::MakeObject({{key, std::to_string(value)}})}}),
                                token);
                if (write.status == 200)
                    acknowledged[key] = value;
            } catch (const std::exception&) {
                // The server died in the middle: this write was never acknowledged.
            }
        }
        killer.join();
    }
    EXPECT_GT(acknowledged.size(), 0U);
    std::cout << next << " writes sent over " << Kills() << " kills\n";
    std::filesystem::remove_all(folder);
}

TEST(ServerStart, RefusesAStoreThatIsEmptyOrDamagedAndSaysWhatToDo) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "An SQLite store's own check";
    const std::filesystem::path folder = fixture / ("damaged-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path store = folder / "server.db";
    {
        // A store of some size, whose middle can be damaged without touching its first pages.
        const auto database = Server::OpenDatabase(store.string());
        database->Transact([](Server::Sql& sql) {
            sql.Execute("CREATE TABLE filler (x TEXT)", {});
            // 2000 rows of 500 characters make about a million bytes, so the middle of the file
            // lies among them.
            for (int i = 0; i < 2000; ++i)
                sql.Execute("INSERT INTO filler VALUES (?)", {std::string(500, static_cast<char>('a' + i % 26))});
        });
    }
    // Measured once the store is closed, when SQLite has moved its write-ahead log into the file.
    const auto size = std::filesystem::file_size(store);
    {
        std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
        // Rounds the middle down to a multiple of 4096: a size of 1,200,000 gives 600,000 and then
        // 598,016. The 8192 bytes written from there cover two whole blocks.
        file.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        std::mt19937 random(7);
        for (int i = 0; i < 8192; ++i)
            file.put(static_cast<char>(random()));
    }
    const auto damaged = RunServer(fixture, "--data-dir " + folder.string());
    EXPECT_NE(damaged.first, 0);
    EXPECT_NE(damaged.second.find("is damaged"), std::string::npos) << damaged.second;
    EXPECT_NE(damaged.second.find("restore the last backup"), std::string::npos) << damaged.second;

    // Clears away the damaged store and what lies beside it, so that the next start meets an empty
    // file and nothing else.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    { const std::ofstream created(store); }
    const auto empty = RunServer(fixture, "--data-dir " + folder.string());
    EXPECT_NE(empty.first, 0);
    EXPECT_NE(empty.second.find("is an empty file where a store was kept"), std::string::npos) << empty.second;
    // SQLite by itself takes an empty file for a new database and would fill it. A size of 0 shows
    // that the server refused before writing anything.
    EXPECT_EQ(std::filesystem::file_size(store), 0U);
    std::filesystem::remove_all(folder);
}

TEST(ServerStart, KeepsItsStoreToItself) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "An SQLite store's files";
    using std::filesystem::perms;
    const auto modeOf = [](const std::filesystem::path& path) {
        return std::filesystem::status(path).permissions() & perms::all;
    };
    EXPECT_EQ(modeOf(fixture / "data"), perms::owner_all);
    // SQLite keeps the `-wal` file beside a store that is in use, so this looks at the files of
    // the fixture's running server.
    for (const char* name : {"server.db", "server.db-wal"})
        EXPECT_EQ(modeOf(fixture / "data" / name), perms::owner_read | perms::owner_write) << name;
}

TEST(ServerStart, RefusesToListenOffLoopbackWithoutACertificate) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const std::string command =
        FirstLine(fixture / "server") + " --listen 0.0.0.0:0 --data-dir " + (fixture / "refused").string() + " 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string said;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, output))
        said += chunk;
    const int status = pclose(output);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(said.find("needs a certificate"), std::string::npos) << said;
}

TEST(ServerProcesses, TwoServersOnOneStoreServeOnePlayer) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    // Made while the variable still names the fixture, so it talks to the fixture's server.
    const TestServer first;
    const std::string device = NewDeviceId();
    const auto login = first.Post("/backend/v1/login", Engine::JsonValue::MakeObject({{"deviceId", device}}));
    ASSERT_EQ(login.status, 200);
    const std::string token = login.body.Find("token")->AsText();
    ASSERT_EQ(
        first
            .Post("/backend/v1/user-data/update",
                  Engine::JsonValue::MakeObject({{"data", Engine::JsonValue::MakeObject({{"dp_u", "Twice"}})}}), token)
            .status,
        200);

    // A second process on the same store: the fixture's SQLite file, or its PostgreSQL database.
    const std::filesystem::path folder = fixture / ("second-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::remove_all(folder / "data");
    std::filesystem::create_directories(folder / "data");
    if (!std::filesystem::exists(fixture / "database")) {
        // One SQLite file is one server's: a second, reaching it even by a link, is refused.
        std::filesystem::create_symlink(fixture / "data" / "server.db", folder / "data" / "server.db");
        const auto [status, said] = RunServer(fixture, "--data-dir " + (folder / "data").string());
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find("Another server already keeps its store in"), std::string::npos) << said;
        // remove_all deletes the link itself and not the store that it points to, which the
        // fixture's server is still using.
        std::filesystem::remove_all(folder);
        return;
    }
    // Reached with PostgreSQL alone, where both processes may share one database.
    OwnServer second(fixture, folder);
    const TestServer other;
    // The token of the first works on the second, and the second reads what the first wrote.
    EXPECT_EQ(
        other
            .Post("/backend/v1/cloud-script", Engine::JsonValue::MakeObject({{"functionName", "GetServerTime"}}), token)
            .status,
        200);
    // The same device must lead to the same player here, and not to a new one.
    const auto again = other.Post("/backend/v1/login", Engine::JsonValue::MakeObject({{"deviceId", device}}));
    EXPECT_EQ(again.body.Find("playerId")->AsText(), login.body.Find("playerId")->AsText());
    EXPECT_EQ(again.body.Find("userData")->Find("dp_u")->Find("value")->AsText(), "Twice");
    // Killed by hand, since the destructor would run after the folder is removed.
    second.Kill();
    setenv("ULVARO_TEST_SERVER", fixture.c_str(), 1);
    std::filesystem::remove_all(folder);
}

TEST(ServerStart, HasNoPaymentRoutesWithoutBeingAskedForThem) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const std::filesystem::path folder = fixture / ("plain-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "data");
    {
        // OwnServer's arguments do not ask for payments. The block ends the process before its
        // folder is removed.
        const OwnServer plain(fixture, folder);
        const TestServer server;
        EXPECT_EQ(server.Send("GET", "/dev/payments/sms-codes").status, 404);
        // A new player's token goes along, so the 404 speaks of the route and not of a missing
        // login.
        EXPECT_EQ(server.Post("/dev/payments/sms", std::string("{}"), server.NewPlayer()).status, 404);
    }
    setenv("ULVARO_TEST_SERVER", fixture.c_str(), 1);
    std::filesystem::remove_all(folder);
}
