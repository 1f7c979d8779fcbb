// What a hostile client does to the server's connections, each tried against a server of its own while a well-behaved
// client logs in from another address. The attackers come from 127.0.0.2, the honest client from 127.0.0.1: to the
// server, two addresses.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <pqxx/pqxx>

#include "OwnDatabase.h"
#include "RoomClient.h"
#include "TestServer.h"
#include "server/store/Database.h"
#include "support/ServerProcess.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kAttacker = "127.0.0.2";
constexpr const char* kHonest = "127.0.0.1";

/// A server of the test's own on the fixture's store, with the settings given, stopped by its id.
class AbusedServer {
public:
    /// `database` is the store's address; the fixture's store where it is empty.
    AbusedServer(const std::string& name, const std::string& settings, std::vector<std::string> before = {},
                 std::string database = "", const std::vector<std::string>& after = {}) {
        const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
        folder = fixture / (name + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "settings.json") << settings;
        std::vector<std::string> arguments = std::move(before);
        for (const std::string& argument :
             {ServerProcess::FirstLine(fixture / "server"), std::string("--listen"), std::string("127.0.0.1:0"),
              std::string("--port-file"), (folder / "port").string(), std::string("--data-dir"),
              (folder / "data").string(), std::string("--config"), (folder / "settings.json").string()})
            arguments.push_back(argument);
        if (database.empty() && std::filesystem::exists(fixture / "database"))
            database = ServerProcess::FirstLine(fixture / "database");
        if (!database.empty()) {
            arguments.emplace_back("--database");
            arguments.emplace_back(database);
        }
        arguments.insert(arguments.end(), after.begin(), after.end());
        command = arguments;
        pid = ServerProcess::Start(std::move(arguments), folder / "log", folder / "port");
        port = static_cast<unsigned short>(std::stoi(ServerProcess::FirstLine(folder / "port")));
    }
    /// Kills the server at once, whatever it was doing, and starts it again on the same store and settings.
    void KillAndStartAgain() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::filesystem::remove(folder / "port");
        pid = ServerProcess::Start(command, folder / "log", folder / "port");
        port = static_cast<unsigned short>(std::stoi(ServerProcess::FirstLine(folder / "port")));
    }
    ~AbusedServer() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // A failure is read beside what the server said meanwhile.
        if (::testing::Test::HasFailure())
            std::cerr << "The log of the server " << folder.filename().string() << ":\n" << Log();
        std::filesystem::remove_all(folder);
    }
    AbusedServer(const AbusedServer&) = delete;
    AbusedServer& operator=(const AbusedServer&) = delete;

    unsigned short Port() const { return port; }
    pid_t Pid() const { return pid; }
    const std::filesystem::path& Folder() const { return folder; }
    /// What the server has written to its log so far.
    std::string Log() const {
        std::ifstream file(folder / "log");
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path folder;
    std::vector<std::string> command;
    pid_t pid = -1;
    /// Read by the test's threads while a restart changes it.
    std::atomic<unsigned short> port = 0;
};

/// A plain socket from a chosen loopback address, closed when it goes.
class Socket {
public:
    Socket(const char* from, unsigned short port) : descriptor(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from, &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        if (bind(descriptor, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            connect(descriptor, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0)
            throw std::runtime_error(std::string("Cannot connect to the server: ") + std::strerror(errno));
    }
    ~Socket() { close(descriptor); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    void Write(std::string_view bytes) const { (void)send(descriptor, bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    /// What arrives within `wait`, until the server closes; `closed` tells whether it did.
    std::string Read(std::chrono::milliseconds wait, bool* closed = nullptr) const {
        std::string got;
        const auto until = Clock::now() + wait;
        while (Clock::now() < until) {
            pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
            if (poll(&ready, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 1))) <= 0)
                continue;
            char chunk[4096];
            const ssize_t read = recv(descriptor, chunk, sizeof chunk, 0);
            if (read <= 0) {
                if (closed)
                    *closed = true;
                return got;
            }
            got.append(chunk, static_cast<std::size_t>(read));
        }
        if (closed)
            *closed = false;
        return got;
    }
    /// Whether the server has closed it, looking for at most `wait`.
    bool Closed(std::chrono::milliseconds wait) const {
        bool closed = false;
        Read(wait, &closed);
        return closed;
    }

private:
    int descriptor;
};

/// One login of a new device from the honest address; gives the status, 0 when the server did not answer, or -1
/// when it could not be reached, saying why.
int HonestLogin(unsigned short port) {
    const std::string body = R"({"deviceId":")" + NewDeviceId() + R"("})";
    std::optional<Socket> connected;
    try {
        connected.emplace(kHonest, port);
    } catch (const std::runtime_error& failure) {
        std::cout << "An honest login: " << failure.what() << "\n";
        return -1;
    }
    const Socket& socket = *connected;
    socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    const std::string reply = socket.Read(5s);
    return reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : 0;
}

/// A PostgreSQL cluster of the test's own, which the test may take down and bring back.
class OwnCluster {
public:
    OwnCluster()
        : folder(std::filesystem::path(std::getenv("ULVARO_TEST_SERVER")) / ("cluster-" + std::to_string(getpid()))) {
        Script("start");
        address = ServerProcess::FirstLine(folder / "address");
    }
    ~OwnCluster() {
        try {
            Script("stop");
        } catch (const std::exception& failure) {
            std::cerr << "The cluster did not stop: " << failure.what() << "\n";
        }
    }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    void Pause() const { Script("pause"); }
    void Resume() const { Script("resume"); }
    const std::string& Address() const { return address; }
    /// The connections that servers hold to the cluster's database, beside the one that asks.
    int Connections() const {
        const std::string command = "psql --no-psqlrc -At '" + address +
                                    "' -c \"SELECT count(*) - 1 FROM pg_stat_activity WHERE datname = 'ulvaro'\"";
        FILE* output = popen(command.c_str(), "r");
        char line[64] = {};
        const bool read = output && std::fgets(line, sizeof line, output);
        if (output)
            pclose(output);
        return read ? std::atoi(line) : -1;
    }

private:
    void Script(const char* command) const {
        const std::string line = std::string(ULVARO_SCRIPTS) + "/test-postgres " + command + " " + folder.string();
        if (std::system(line.c_str()) != 0 && std::string_view(command) != "stop")
            throw std::runtime_error("test-postgres " + std::string(command) + " failed");
    }

    std::filesystem::path folder;
    std::string address;
};

/// The tests of PostgreSQL's own faults run once, beside the fixture's PostgreSQL store.
bool OnPostgreSQL() {
    return std::filesystem::exists(std::filesystem::path(std::getenv("ULVARO_TEST_SERVER")) / "database");
}

std::string StatusOf(const std::string& reply) {
    return reply.size() >= 12 ? reply.substr(9, 3) : reply;
}

std::int64_t ProcessorTicks(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    for (int i = 0; i < 13 && stat >> field; ++i) {
    }
    std::int64_t user = 0;
    std::int64_t system = 0;
    stat >> user >> system;
    return user + system;
}

}  // namespace

TEST(Abuse, OneAddressHoldsOnlyItsShareOfTheConnections) {
    const AbusedServer server("abuse-share", R"({"maxConnectionsPerAddress": 20})");
    std::vector<std::unique_ptr<Socket>> held;
    held.reserve(30);
    for (int i = 0; i < 30; ++i)
        held.push_back(std::make_unique<Socket>(kAttacker, server.Port()));
    int cut = 0;
    for (const auto& socket : held)
        cut += socket->Closed(100ms) ? 1 : 0;
    EXPECT_EQ(cut, 10);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(HonestLogin(server.Port()), 200);
}

TEST(Abuse, HeadersThatTrickleInAreCutAtTheirDeadline) {
    const AbusedServer server("abuse-trickle", R"({"headerTimeoutSeconds": 1})");
    std::vector<std::unique_ptr<Socket>> slow;
    for (int i = 0; i < 40; ++i) {
        slow.push_back(std::make_unique<Socket>(kAttacker, server.Port()));
        slow.back()->Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\n");
    }
    // One byte each, more often than any idle limit, for longer than the headers may take.
    const auto started = Clock::now();
    while (Clock::now() - started < 2500ms) {
        for (const auto& socket : slow)
            socket->Write("X");
        EXPECT_EQ(HonestLogin(server.Port()), 200);
        std::this_thread::sleep_for(250ms);
    }
    int cut = 0;
    for (const auto& socket : slow)
        cut += socket->Closed(500ms) ? 1 : 0;
    EXPECT_EQ(cut, 40);
}

TEST(Abuse, AConnectionWaitingForItsNextRequestIsNotCutByTheHeaderDeadline) {
    const AbusedServer server("abuse-idle", R"({"headerTimeoutSeconds": 1})");
    const Socket socket(kHonest, server.Port());
    std::this_thread::sleep_for(1500ms);
    socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}");
    EXPECT_EQ(StatusOf(socket.Read(2s)), "400");
}

TEST(Abuse, ALargeBodyWithoutAKnownTokenIsRefusedBeforeItIsSent) {
    const TestServer server;
    for (const std::string authorization :
         {"", "Authorization: Bearer AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA\r\n"}) {
        Socket socket(kHonest, server.Port());
        socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\n" + authorization +
                     "Content-Length: 4000000\r\n\r\n");
        EXPECT_EQ(StatusOf(socket.Read(2s)), "413") << authorization;
    }
    // The same size with a token that the server knows is read, and refused only by the route.
    const std::string token = server.NewPlayer();
    const TestServer::Answer answer = server.Send("POST", "/backend/v1/user-data/update",
                                                  R"({"data":{"x":")" + std::string(20000, 'a') + R"("}})", token);
    EXPECT_NE(answer.status, 413) << answer.text;
}

TEST(Abuse, ABodyFramedByAnUnknownOrNonFinalCodingIsRefusedAndTheConnectionClosed) {
    const TestServer server;
    const std::string smuggled = "GET /backend/v1/time HTTP/1.1\r\nHost: x\r\n\r\n";
    for (const std::string framing :
         {"Transfer-Encoding: xchunked\r\n", "Transfer-Encoding: gzip, chunked\r\n",
          "Transfer-Encoding: chunked, gzip\r\nContent-Length: 5\r\n",
          "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "Transfer-Encoding: chunked, chunked\r\n"}) {
        Socket socket(kHonest, server.Port());
        socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\n" + framing + "\r\n" + smuggled);
        bool closed = false;
        const std::string reply = socket.Read(2s, &closed);
        EXPECT_EQ(StatusOf(reply), "400") << framing;
        EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos) << framing << " answered the smuggled request";
        EXPECT_TRUE(closed) << framing;
    }
    // Chunked alone is read as it should be.
    Socket socket(kHonest, server.Port());
    socket.Write(
        "POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n");
    const std::string reply = socket.Read(2s);
    EXPECT_EQ(StatusOf(reply), "400");
    EXPECT_NE(reply.find("deviceId"), std::string::npos) << reply;
}

TEST(Abuse, RunningOutOfDescriptorsDoesNotSpinTheAcceptLoop) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // A sanitizer's runtime needs descriptors of its own to report, and halts the server that has none left.
    GTEST_SKIP() << "Run without the sanitizers";
#endif
    const AbusedServer server("abuse-descriptors", R"({"maxConnectionsPerAddress": 1000})",
                              {"/usr/bin/prlimit", "--nofile=96:96", "--"});
    std::vector<std::unique_ptr<Socket>> held;
    held.reserve(120);
    for (int i = 0; i < 120; ++i)
        held.push_back(std::make_unique<Socket>(kAttacker, server.Port()));
    std::this_thread::sleep_for(300ms);
    const std::int64_t before = ProcessorTicks(server.Pid());
    std::this_thread::sleep_for(1s);
    const std::int64_t used = ProcessorTicks(server.Pid()) - before;
    // A loop that retried at once would take the whole second, a hundred ticks.
    EXPECT_LT(used, 30);
    held.clear();
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(HonestLogin(server.Port()), 200);
}

TEST(Abuse, TheStoresLogStaysBoundedUnderLoginsThatNeverPause) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "An SQLite store's log";
    // Seconds of logins at full rate; the long form runs for minutes.
    const char* soak = std::getenv("ULVARO_SOAK");
    const auto seconds = std::chrono::seconds(soak ? std::atoi(soak) : 6);
    const AbusedServer server("abuse-log", "{}");
    const std::filesystem::path log = fixture / ("abuse-log-" + std::to_string(getpid())) / "data" / "server.db-wal";
    std::atomic<bool> stop = false;
    std::atomic<int> logins = 0;
    std::atomic<int> refused = 0;
    std::vector<std::thread> clients;
    clients.reserve(16);
    for (int i = 0; i < 16; ++i) {
        clients.emplace_back([&] {
            while (!stop) {
                (HonestLogin(server.Port()) == 200 ? logins : refused)++;
            }
        });
    }
    std::uintmax_t largest = 0;
    const auto started = Clock::now();
    while (Clock::now() - started < seconds) {
        std::error_code absent;
        largest = std::max(largest, std::filesystem::file_size(log, absent) * (absent ? 0 : 1));
        std::this_thread::sleep_for(100ms);
    }
    stop = true;
    for (std::thread& client : clients)
        client.join();
    std::cout << logins << " logins; the log reached " << largest / (1 << 20) << " MiB\n";
    EXPECT_EQ(refused, 0);
    // The bound, and what a second of writes adds before the next copy.
    EXPECT_LE(largest, std::uintmax_t{64 + 48} << 20);
}

TEST(StoreRaces, FirstCommitsOfOneSaveAtOnceAreSettledNeverOutages) {
    const TestServer server;
    const auto signIn = server.Post("/game-services/v1/sign-in",
                                    R"({"accountSecret":")" + NewDeviceId() + R"(","displayName":"Ilse"})");
    ASSERT_EQ(signIn.status, 200) << signIn.text;
    const std::string token = signIn.body.Find("token")->AsText();
    for (int round = 0; round < 3; ++round) {
        const std::string path = "/game-services/v1/saved-games/race" + std::to_string(round);
        std::vector<int> statuses(24);
        std::vector<std::thread> writers;
        for (std::size_t i = 0; i < statuses.size(); ++i) {
            writers.emplace_back([&, i] {
                statuses[i] = server
                                  .Send("PUT", path,
                                        R"({"playedMilliseconds":)" + std::to_string(1000 + i) +
                                            R"(,"description":"race","data":"e30="})",
                                        token, "0")
                                  .status;
            });
        }
        for (std::thread& writer : writers)
            writer.join();
        for (const int status : statuses)
            EXPECT_TRUE(status == 200 || status == 409) << status;
    }
}

namespace {

/// An account's row held from a connection of the test's own, so that the statements that two servers start for that
/// account meanwhile all wait behind it, each having read the store as it stood, and go on together once it is let go.
/// `FOR UPDATE` holds back new rows that name the account too, such as sessions; `FOR NO KEY UPDATE` only writes of
/// the row itself.
class HeldRow {
public:
    HeldRow(const std::string& table, const std::string& id, const std::string& strength)
        : address(ServerProcess::FirstLine(std::filesystem::path(std::getenv("ULVARO_TEST_SERVER")) / "database")),
          holder(address),
          work(holder) {
        work.exec_params("SELECT id FROM " + table + " WHERE id = $1 " + strength, id);
    }

    /// Whether `count` connections came to wait for the row, at once or behind each other, within seconds.
    bool AwaitWaiting(int count) const {
        pqxx::connection looker(address);
        for (const auto until = Clock::now() + 20s; Clock::now() < until; std::this_thread::sleep_for(10ms)) {
            pqxx::nontransaction look(looker);
            // A second waiter for a row waits behind the first, not behind the holder.
            const pqxx::result waiting = look.exec_params(
                "WITH RECURSIVE behind AS (SELECT pid FROM pg_stat_activity WHERE $1 = ANY (pg_blocking_pids(pid)) "
                "UNION SELECT later.pid FROM pg_stat_activity AS later JOIN behind "
                "ON behind.pid = ANY (pg_blocking_pids(later.pid))) SELECT COUNT(*) FROM behind",
                holder.backendpid());
            if (waiting[0][0].as<int>() >= count)
                return true;
        }
        return false;
    }
    void LetGo() { work.commit(); }

private:
    std::string address;
    pqxx::connection holder;
    pqxx::work work;
};

/// Two requests of one player at once, the first through one server and the second through another, while `held`:
/// the second is sent once the first waits for the row, so that the first is the first to have it. Gives both answers.
std::array<TestServer::Answer, 2> AtOnce(HeldRow& held, const std::array<unsigned short, 2>& ports,
                                         const std::array<std::string, 2>& paths,
                                         const std::array<std::string, 2>& bodies, const std::string& token) {
    std::array<TestServer::Answer, 2> answers;
    std::vector<std::thread> requests;
    bool waited = true;
    for (std::size_t i = 0; i < 2; ++i) {
        requests.emplace_back([&, i] { answers[i] = SendTo(ports[i], "", "POST", paths[i], bodies[i], token); });
        waited = held.AwaitWaiting(static_cast<int>(i) + 1) && waited;
    }
    held.LetGo();
    for (std::thread& request : requests)
        request.join();
    EXPECT_TRUE(waited) << "The two requests did not both reach the store while the row was held";
    return answers;
}

/// A write of `count` new keys, the first of them the name where `named`.
std::string Keys(const std::string& prefix, int count, bool named = false) {
    Engine::JsonValue::Members data;
    for (int key = 0; key < count; ++key) {
        if (named && key == 0)
            data.emplace_back("dp_u", "Racer" + prefix);
        else
            data.emplace_back(prefix + std::to_string(key), "v");
    }
    return Engine::JsonValue::MakeObject({{"data", Engine::JsonValue::MakeObject(std::move(data))}}).Dump();
}

/// The rows of `table` whose `column` names `id`.
std::int64_t RowsOf(const std::string& table, const std::string& column, const std::string& id) {
    return Server::AsInt(
        OpenServerDatabase()->ReadOne("SELECT COUNT(*) FROM " + table + " WHERE " + column + " = ?", {id}).at(0).at(0));
}

}  // namespace

// Two servers on one store each write four new keys of a player who holds 60, both statements reading the store
// before either commits: one write is taken and the other refused, and the player keeps 64. Own keys go gathered with
// other players' writes, and a write of the name in a transaction of its own; each meets the other, first or second.
TEST(StoreRaces, APlayerKeepsAtMost64KeysWhenTwoNodesWriteAtOnce) {
    if (!OnPostgreSQL())
        GTEST_SKIP() << "Servers share a PostgreSQL store alone";
    const AbusedServer first("race-keys-first", "{}");
    const AbusedServer second("race-keys-second", "{}");
    for (const auto& [firstNamed, secondNamed] : {std::pair{false, false}, {false, true}, {true, false}}) {
        SCOPED_TRACE(std::string(firstNamed ? "name" : "own keys") + " before " + (secondNamed ? "name" : "own keys"));
        const auto login =
            SendTo(first.Port(), "", "POST", "/backend/v1/login", R"({"deviceId":")" + NewDeviceId() + "\"}");
        ASSERT_EQ(login.status, 200) << login.text;
        const std::string token = login.body.Find("token")->AsText();
        const std::string player = login.body.Find("playerId")->AsText();
        ASSERT_EQ(SendTo(first.Port(), "", "POST", "/backend/v1/user-data/update", Keys("k", 60), token).status, 200);

        // Only writes of the player's row are held, not the keys that name it: a write that adds its keys before it
        // steps the version gets as far as it can.
        HeldRow held("player", player, "FOR NO KEY UPDATE");
        const auto answers = AtOnce(held, {first.Port(), second.Port()},
                                    {"/backend/v1/user-data/update", "/backend/v1/user-data/update"},
                                    {Keys("a", 4, firstNamed), Keys("b", 4, secondNamed)}, token);
        std::array<int, 2> statuses = {answers[0].status, answers[1].status};
        std::ranges::sort(statuses);
        EXPECT_EQ(statuses, (std::array<int, 2>{200, 400})) << answers[0].text << "\n" << answers[1].text;
        EXPECT_EQ(RowsOf("user_data", "player_id", player), 64);
    }
}

// An account that holds the five sessions kept logs in through two servers at once, both statements reading the
// sessions before either commits: both logins are answered and their tokens stand, and five sessions are left. So for a
// player's logins and for an account's sign-ins to the game services.
TEST(StoreRaces, APlayerKeepsAtMostFiveSessionsWhenTwoNodesLogInAtOnce) {
    if (!OnPostgreSQL())
        GTEST_SKIP() << "Servers share a PostgreSQL store alone";
    const AbusedServer first("race-sessions-first", "{}");
    const AbusedServer second("race-sessions-second", "{}");
    struct Kind {
        std::string login;
        std::string body;
        std::string account;
        std::string accounts;
        std::string sessions;
        std::string column;
        /// A route that only a signed-in account may take.
        std::string signedIn;
    };
    for (const Kind& kind :
         {Kind{"/backend/v1/login", R"({"deviceId":")" + NewDeviceId() + "\"}", "playerId", "player", "session",
               "player_id", "/backend/v1/title-data"},
          Kind{"/game-services/v1/sign-in", R"({"accountSecret":")" + NewDeviceId() + R"(","displayName":"Ilse"})",
               "accountId", "gs_account", "gs_session", "account_id", "/game-services/v1/server-auth-code"}}) {
        SCOPED_TRACE(kind.login);
        std::string account;
        for (int i = 0; i < 5; ++i) {
            const auto answer = SendTo(first.Port(), "", "POST", kind.login, kind.body);
            ASSERT_EQ(answer.status, 200) << answer.text;
            account = answer.body.Find(kind.account)->AsText();
        }
        ASSERT_EQ(RowsOf(kind.sessions, kind.column, account), 5);

        // New rows that name the account are held as well as writes of its row: a login waits whether it writes the
        // row or only adds its session.
        HeldRow held(kind.accounts, account, "FOR UPDATE");
        const auto answers =
            AtOnce(held, {first.Port(), second.Port()}, {kind.login, kind.login}, {kind.body, kind.body}, "");
        for (const TestServer::Answer& answer : answers) {
            ASSERT_EQ(answer.status, 200) << answer.text;
            EXPECT_EQ(SendTo(second.Port(), "", "POST", kind.signedIn, R"({"keys":["none"]})",
                             answer.body.Find("token")->AsText())
                          .status,
                      200);
        }
        EXPECT_EQ(RowsOf(kind.sessions, kind.column, account), 5);
    }
}

TEST(StoreFaults, APostgreSQLRestartCostsNoRequest) {
    if (!OnPostgreSQL())
        GTEST_SKIP() << "PostgreSQL's own fault";
    const OwnCluster cluster;
    const AbusedServer server("fault-restart", "{}", {}, cluster.Address());
    // Enough at once to leave the pool full of connections.
    std::vector<std::thread> clients;
    clients.reserve(16);
    for (int i = 0; i < 16; ++i)
        clients.emplace_back([&] { EXPECT_EQ(HonestLogin(server.Port()), 200); });
    for (std::thread& client : clients)
        client.join();
    cluster.Pause();
    // Long enough for the realtime database's looks at the store, once a second, to fail a few times: they must not
    // keep requests away once the store is back.
    std::this_thread::sleep_for(5s);
    cluster.Resume();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(HonestLogin(server.Port()), 200) << "login " << i << " after the restart";
}

TEST(StoreFaults, AnOutageUnderLoadIsLoggedInAFewLinesAndTheStoreIsTriedAgain) {
    if (!OnPostgreSQL())
        GTEST_SKIP() << "PostgreSQL's own fault";
    const OwnCluster cluster;
    const AbusedServer server("fault-outage", "{}", {}, cluster.Address());
    ASSERT_EQ(HonestLogin(server.Port()), 200);
    cluster.Pause();
    std::atomic<bool> stop = false;
    std::atomic<int> unavailable = 0;
    std::vector<std::thread> clients;
    clients.reserve(8);
    for (int i = 0; i < 8; ++i) {
        clients.emplace_back([&] {
            while (!stop) {
                if (HonestLogin(server.Port()) == 503)
                    ++unavailable;
            }
        });
    }
    std::this_thread::sleep_for(3s);
    stop = true;
    for (std::thread& client : clients)
        client.join();
    cluster.Resume();
    // The pause before the next try is at most five seconds.
    int status = 0;
    for (const auto until = Clock::now() + 10s; status != 200 && Clock::now() < until;) {
        status = HonestLogin(server.Port());
        if (status != 200)
            std::this_thread::sleep_for(200ms);
    }
    EXPECT_EQ(status, 200);
    EXPECT_GT(unavailable, 100);
    const std::string log = server.Log();
    int lines = 0;
    for (std::size_t at = log.find("store"); at != std::string::npos; at = log.find("store", at + 1))
        ++lines;
    EXPECT_LE(lines, 6) << log;
    EXPECT_NE(log.find("The store answers again"), std::string::npos) << log;
}

TEST(StoreFaults, ThePoolOfConnectionsIsBounded) {
    if (!OnPostgreSQL())
        GTEST_SKIP() << "PostgreSQL's own fault";
    const OwnCluster cluster;
    const AbusedServer server("fault-pool", R"({"storeConnections": 4})", {}, cluster.Address());
    std::vector<std::thread> clients;
    clients.reserve(32);
    for (int i = 0; i < 32; ++i) {
        clients.emplace_back([&] {
            for (int login = 0; login < 5; ++login)
                EXPECT_EQ(HonestLogin(server.Port()), 200);
        });
    }
    for (std::thread& client : clients)
        client.join();
    EXPECT_LE(cluster.Connections(), 4);
    EXPECT_GE(cluster.Connections(), 1);
}

TEST(StoreFaults, AnAddressThatDoesNotReadIsNotRepeatedWithItsPassword) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    const std::string command = ServerProcess::FirstLine(fixture / "server") + " --listen 127.0.0.1:0 --data-dir " +
                                (fixture / "malformed").string() +
                                " --database 'postgresql://ulvaro:Sup3rS3cret@127.0.0.1:notaport/ulvaro' 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string said;
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, output))
        said += chunk;
    EXPECT_NE(WEXITSTATUS(pclose(output)), 0);
    EXPECT_FALSE(said.empty());
    EXPECT_EQ(said.find("Sup3rS3cret"), std::string::npos) << said;
}

namespace {

/// A login of a new device through the connection given, with the extra headers; gives the status.
int LoginThrough(const Socket& socket, const std::string& before, const std::string& headers = "") {
    const std::string body = R"({"deviceId":")" + NewDeviceId() + R"("})";
    socket.Write(before + "POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body);
    const std::string reply = socket.Read(3s);
    return reply.starts_with("HTTP/1.1 ") ? std::stoi(reply.substr(9, 3)) : 0;
}

/// How many of `count` new accounts the address may make in an hour, through a fresh connection each.
int AccountsMade(unsigned short port, const char* from, const std::string& before, const std::string& headers,
                 int count) {
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const Socket socket(from, port);
        const int status = LoginThrough(socket, before, headers);
        made += status == 200 ? 1 : 0;
        if (status != 200 && status != 429)
            ADD_FAILURE() << "status " << status;
    }
    return made;
}

}  // namespace

TEST(ClientAddress, OnlyAProxyNamedInTheSettingsNamesTheClientAndThenThisMachineIsNoLongerTrusted) {
    const AbusedServer server("address-proxy", R"({"trustedProxies": ["127.0.0.1"]})", {});
    // Through the proxy's header, and through its forwarded-for field: each client has its own 30 an hour.
    EXPECT_EQ(AccountsMade(server.Port(), kHonest, "PROXY TCP4 198.51.100.7 127.0.0.1 40000 443\r\n", "", 31), 30);
    EXPECT_EQ(AccountsMade(server.Port(), kHonest, "", "X-Forwarded-For: 203.0.113.9, 198.51.100.8\r\n", 31), 30);
    EXPECT_EQ(AccountsMade(server.Port(), kHonest, "PROXY TCP4 198.51.100.9 127.0.0.1 40000 443\r\n", "", 1), 1);
    // Another address on this machine is no proxy: what it says of a client is not taken, and it is no longer trusted.
    EXPECT_EQ(AccountsMade(server.Port(), kAttacker, "", "X-Forwarded-For: 198.51.100.10\r\n", 31), 30);
    const Socket forged(kAttacker, server.Port());
    EXPECT_EQ(LoginThrough(forged, "PROXY TCP4 198.51.100.11 127.0.0.1 40000 443\r\n"), 400);
}

TEST(ClientAddress, WithoutAProxyThisMachineIsTrustedAndForwardedAddressesAreNotTaken) {
    const AbusedServer server("address-plain", "{}", {});
    EXPECT_EQ(AccountsMade(server.Port(), kHonest, "", "X-Forwarded-For: 198.51.100.7\r\n", 35), 35);
}

TEST(Quotas, AnAccountKeepsOnlyItsShareOfSavesAchievementsAndEvents) {
    const TestServer server;
    const auto signIn = server.Post("/game-services/v1/sign-in",
                                    R"({"accountSecret":")" + NewDeviceId() + R"(","displayName":"Ilse"})");
    ASSERT_EQ(signIn.status, 200) << signIn.text;
    const std::string token = signIn.body.Find("token")->AsText();
    const std::string save = R"({"playedMilliseconds":1000,"description":"quota","data":"e30="})";
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(server.Send("PUT", "/game-services/v1/saved-games/save" + std::to_string(i), save, token, "0").status,
                  200);
    const auto ninth = server.Send("PUT", "/game-services/v1/saved-games/save8", save, token, "0");
    EXPECT_EQ(ninth.status, 403);
    EXPECT_EQ(ninth.Code(), 1004) << ninth.text;
    // The saves it has still take new versions.
    EXPECT_EQ(server.Send("PUT", "/game-services/v1/saved-games/save0", save, token, "1").status, 200);

    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(
            server
                .Post("/game-services/v1/achievements/a" + std::to_string(i), std::string(R"({"percent":100})"), token)
                .status,
            200);
    }
    const auto beyond = server.Post("/game-services/v1/achievements/a256", std::string(R"({"percent":100})"), token);
    EXPECT_EQ(beyond.status, 403);
    EXPECT_EQ(beyond.Code(), 1004);
    EXPECT_EQ(server.Post("/game-services/v1/achievements/a7", std::string(R"({"percent":100})"), token).status, 200);

    // A day's events, most of them already in the store.
    std::string player;
    const std::string backend = server.NewPlayer(&player);
    const auto now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    OpenServerDatabase()->Transact([&](Server::Sql& sql) {
        for (int i = 0; i < 1999; ++i)
            sql.Execute("INSERT INTO player_event (player_id, name, body, at) VALUES (?, 'earn', '{}', ?)",
                        {player, std::int64_t{now}});
    });
    const std::string event = R"({"eventName":"earn","body":{}})";
    EXPECT_EQ(server.Post("/backend/v1/player-events", event, backend).status, 200);
    const auto refused = server.Post("/backend/v1/player-events", event, backend);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Code(), 1004);
}

TEST(Abuse, ListenersOnABigLobbyCostAWriteLittleAndHoldUpNoLogin) {
    // A lobby of ten thousand entries, as many accounts would make it.
    const std::filesystem::path seed =
        std::filesystem::path(std::getenv("ULVARO_TEST_SERVER")) / ("big-lobby-" + std::to_string(getpid()) + ".json");
    {
        Engine::JsonValue lobby = Engine::JsonValue::MakeObject();
        for (int i = 0; i < 10'000; ++i)
            lobby.Set("room" + std::to_string(10'000 + i), Engine::JsonValue::MakeObject({{"n", i % 500}}));
        std::ofstream(seed) << Engine::JsonValue::MakeObject({{"lobby", lobby}}).Dump();
    }
    // The seed replaces the whole lobby at the start. On the fixture's PostgreSQL, that would take the lobby's paths of
    // every other test away, so there the server has a database of its own.
    const OwnDatabase store("big_lobby");
    // Links that this test does not read answer no pings; they stay all the same.
    const AbusedServer server("abuse-listeners", "{}", {}, store.address,
                              {"--seed-database", seed.string(), "--realtime-silence-ms", "600000"});
    std::filesystem::remove(seed);

    // One account at its share: eight links, two hundred listeners, each asking its own question of the whole lobby.
    const std::string token = [&] {
        const Socket socket(kHonest, server.Port());
        const std::string body = R"({"deviceId":")" + NewDeviceId() + R"("})";
        socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n" + body);
        const std::string reply = socket.Read(3s);
        return Engine::JsonValue::Parse(reply.substr(reply.find("\r\n\r\n") + 4)).Find("token")->AsText();
    }();
    std::vector<std::unique_ptr<RoomClient>> links;
    for (int i = 0; i < 8; ++i) {
        auto& link = links.emplace_back(std::make_unique<RoomClient>(server.Port(), token, "/database/v1"));
        link->Send(
            Engine::JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}, {"id", 0}}));
        ASSERT_TRUE(link->Next());
    }
    int listening = 0;
    for (int lid = 1; lid <= 200; ++lid) {
        RoomClient& link = *links[static_cast<std::size_t>(lid % 8)];
        const Engine::JsonValue query = Engine::JsonValue::MakeObject(
            {{"orderBy", "child"}, {"child", "n"}, {"startAt", lid}, {"limitToFirst", 5}});
        link.Send(Engine::JsonValue::MakeObject(
            {{"op", "listen"}, {"lid", lid}, {"path", "lobby"}, {"query", query}, {"id", lid}}));
    }
    // Each listen is answered, then told its first answer. Each asks its question of the whole lobby, which a build
    // that checks every thread's memory takes seconds to answer for all of them.
    for (auto& link : links) {
        for (int message = 0; message < 2 * 25; ++message) {
            const auto got = link->Next(30s);
            if (!got)
                break;
            listening += KindOf(*got) == "ok" ? 1 : 0;
        }
    }
    EXPECT_EQ(listening, 200);

    // Its writes, each of which every listener hears of, while an honest player logs in.
    std::atomic<bool> stop = false;
    std::atomic<int> refused = 0;
    std::vector<double> waits;
    std::thread honest([&] {
        while (!stop) {
            const auto started = Clock::now();
            if (HonestLogin(server.Port()) != 200)
                ++refused;
            waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
            std::this_thread::sleep_for(50ms);
        }
    });
    RoomClient& writer = *links.front();
    const auto started = Clock::now();
    const struct Joined {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Joined() {
            stop = true;
            if (thread.joinable())
                thread.join();
        }
    } joined{stop, honest};
    for (int i = 0; i < 200; ++i) {
        writer.Send(Engine::JsonValue::MakeObject({{"op", "set"},
                                                   {"path", "lobby/mine"},
                                                   {"value", Engine::JsonValue::MakeObject({{"n", 1000 + i}})},
                                                   {"id", 1000 + i}}));
        bool answered = false;
        while (const auto message = writer.Next(5s)) {
            const Engine::JsonValue* id = message->Find("id");
            if (id && id->AsInt() == 1000 + i) {
                answered = KindOf(*message) == "ok";
                break;
            }
        }
        EXPECT_TRUE(answered) << "write " << i;
    }
    const double writing = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    stop = true;
    honest.join();
    std::ranges::sort(waits);
    std::cout << "200 writes in " << writing << " ms; " << waits.size() << " logins meanwhile, the slowest "
              << (waits.empty() ? 0 : waits.back()) << " ms\n";
    EXPECT_EQ(refused, 0);
    EXPECT_FALSE(waits.empty());
}

namespace {

/// The most resident memory that the process has held, in MiB.
std::int64_t PeakMemoryMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:"))
            return std::atoll(line.c_str() + 6) / 1024;
    }
    return -1;
}

}  // namespace

// Every attack on the connections at once, on one server, for seconds (minutes in the long form), while an honest
// client logs in ten times a second and writes its data: it is never refused, the server's memory stays under its
// bound, and a kill of the server amid the writes loses none that it acknowledged.
TEST(Abuse, EveryAttackAtOnceLeavesAnHonestClientServedAndTheServerWithinItsMemory) {
    const char* soak = std::getenv("ULVARO_SOAK");
    const auto seconds = std::chrono::seconds(soak ? std::atoi(soak) : 5);
    AbusedServer server("abuse-all", R"({"headerTimeoutSeconds": 2})");
    const std::string device = NewDeviceId();
    const auto logIn = [&] {
        const Socket socket(kHonest, server.Port());
        const std::string body = R"({"deviceId":")" + device + R"("})";
        socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nContent-Length: " +
                     std::to_string(body.size()) + "\r\n\r\n" + body);
        const std::string reply = socket.Read(3s);
        return Engine::JsonValue::Parse(reply.substr(reply.find("\r\n\r\n") + 4));
    };
    const std::string token = logIn().Find("token")->AsText();

    std::atomic<bool> stop = false;
    std::array<std::thread, 3> attackers;
    // Headers that trickle in, a byte at a time, on every connection that the attacker's address may hold; each cut
    // one is opened again.
    attackers[0] = std::thread([&] {
        std::vector<std::unique_ptr<Socket>> slow;
        while (!stop) {
            std::erase_if(slow, [](const auto& socket) { return socket->Closed(1ms); });
            while (slow.size() < 300) {
                try {
                    slow.push_back(std::make_unique<Socket>(kAttacker, server.Port()));
                    slow.back()->Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\n");
                } catch (const std::runtime_error&) {
                    break;
                }
            }
            for (const auto& socket : slow)
                socket->Write("X");
            std::this_thread::sleep_for(200ms);
        }
    });
    // Bodies of 4 MiB declared without a token, and half of one sent with a token that the server knows.
    attackers[1] = std::thread([&] {
        while (!stop) {
            // A connection that the server refuses at its limits is one the attacker just tries again.
            try {
                for (int i = 0; i < 20 && !stop; ++i) {
                    const Socket socket(kAttacker, server.Port());
                    socket.Write("POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nContent-Length: 4000000\r\n\r\n" +
                                 std::string(60'000, 'a'));
                    socket.Read(50ms);
                }
                const Socket socket(kAttacker, server.Port());
                socket.Write("POST /backend/v1/user-data/update HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                             "\r\nContent-Length: 4000000\r\n\r\n" + std::string(200'000, 'a'));
                socket.Read(100ms);
            } catch (const std::runtime_error&) {
                std::this_thread::sleep_for(10ms);
            }
        }
    });
    // Smuggled requests behind codings that the server must refuse, and links to the room service past an account's
    // share.
    attackers[2] = std::thread([&] {
        while (!stop) {
            try {
                const Socket socket(kAttacker, server.Port());
                socket.Write(
                    "POST /backend/v1/login HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: xchunked\r\n\r\n"
                    "GET /backend/v1/time HTTP/1.1\r\nHost: x\r\n\r\n");
                socket.Read(50ms);
            } catch (const std::runtime_error&) {
                std::this_thread::sleep_for(10ms);
            }
            std::vector<std::unique_ptr<RoomClient>> links;
            for (int i = 0; i < 12 && !stop; ++i) {
                try {
                    links.push_back(std::make_unique<RoomClient>(server.Port(), token, "/realtime/v1"));
                } catch (const std::exception&) {
                    // Refused past the share.
                }
            }
        }
    });

    // The honest player's own writes, each kept once acknowledged.
    std::atomic<bool> writing = true;
    std::atomic<int> acknowledged = 0;
    std::thread writer([&] {
        for (int value = 1; writing; ++value) {
            const std::string body = R"({"data":{"n":")" + std::to_string(value) + R"("}})";
            try {
                const Socket socket(kHonest, server.Port());
                socket.Write("POST /backend/v1/user-data/update HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                             body);
                if (StatusOf(socket.Read(5s)) == "200")
                    acknowledged = value;
            } catch (const std::runtime_error&) {
                // The server is down between its kill and its next start: nothing was acknowledged.
            }
            std::this_thread::sleep_for(20ms);
        }
    });

    std::vector<double> waits;
    int refused = 0;
    const auto started = Clock::now();
    while (Clock::now() - started < seconds) {
        const auto asked = Clock::now();
        if (HonestLogin(server.Port()) != 200)
            ++refused;
        waits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - asked).count());
        std::this_thread::sleep_for(100ms);
    }
    stop = true;
    for (std::thread& attacker : attackers)
        attacker.join();
    const std::int64_t memory = PeakMemoryMiB(server.Pid());

    // Killed amid the honest player's writes, the server comes back with every one that it acknowledged.
    server.KillAndStartAgain();
    writing = false;
    writer.join();
    const Engine::JsonValue again = logIn();
    const Engine::JsonValue* kept = again.Find("userData");
    ASSERT_NE(kept, nullptr) << again.Dump();
    const Engine::JsonValue* n = kept->Find("n");
    ASSERT_NE(n, nullptr) << again.Dump() << "; " << acknowledged << " acknowledged";
    EXPECT_GE(std::stoi(n->Find("value")->AsText()), acknowledged.load());
    std::ranges::sort(waits);
    const double p99 = waits[waits.size() * 99 / 100];
    std::cout << waits.size() << " honest logins, " << refused << " refused, p99 " << p99 << " ms; the server's peak "
              << memory << " MiB\n";
    EXPECT_EQ(refused, 0);
    // The bound of the server's memory: its buffers for every connection that it admits, and no body that it has
    // not yet taken.
    EXPECT_GT(memory, 0);
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    // A sanitizer's runtime keeps what is freed a while, and its own shadow besides.
    EXPECT_LT(memory, 128);
#endif
    // Times belong to the long form alone, which runs on a machine that does nothing else.
    if (soak) {
        EXPECT_LT(p99, 50.0);
    }
}
