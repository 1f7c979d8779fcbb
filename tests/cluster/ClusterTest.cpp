#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "RoomClient.h"
#include "TestServer.h"
#include "server/duels/DuelLedger.h"
#include "server/http/Sessions.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/nodes/Redis.h"
#include "server/realtime/DatabaseService.h"
#include "server/store/Database.h"
#include "support/ServerProcess.h"
#include "wire/Base64.h"
#include "wire/Database.h"
#include "wire/Realtime.h"

using Engine::JsonValue;

namespace {

/// The nodes that the fixture started, HAProxy before them, and the store that they share.
struct Cluster {
    Cluster() {
        const char* from = std::getenv("ULVARO_TEST_SERVER");
        if (!from)
            throw std::runtime_error("ULVARO_TEST_SERVER names no folder of nodes; run the tests through ctest");
        folder = from;
        front = static_cast<unsigned short>(std::stoi(Line(folder / "port")));
        for (int node = 1; node <= 3; ++node)
            nodes.push_back(
                static_cast<unsigned short>(std::stoi(Line(folder / ("node" + std::to_string(node)) / "port"))));
    }

    static std::string Line(const std::filesystem::path& path) {
        std::ifstream file(path);
        std::string line;
        std::getline(file, line);
        if (line.empty())
            throw std::runtime_error("Nothing in " + path.string());
        return line;
    }

    std::filesystem::path folder;
    unsigned short front = 0;
    std::vector<unsigned short> nodes;
};

using Answer = TestServer::Answer;

/// A loopback address that no other caller of these tests uses: each stands for a player somewhere else. Each test
/// runs in a process of its own against the fixture's nodes, whose store keeps what each address did for an hour, so a
/// process takes a block of addresses of its own from a count kept in the fixture's folder.
std::string NewSource() {
    static const int block = [] {
        const char* from = std::getenv("ULVARO_TEST_SERVER");
        const std::string path = std::string(from ? from : ".") + "/source-blocks";
        const int descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0 || flock(descriptor, LOCK_EX) != 0)
            throw std::runtime_error("Cannot count the blocks of addresses in " + path);
        std::array<char, 32> text{};
        const ssize_t got = pread(descriptor, text.data(), text.size() - 1, 0);
        const int taken = got > 0 ? std::atoi(text.data()) : 0;
        const std::string next = std::to_string(taken + 1);
        const bool written = ftruncate(descriptor, 0) == 0 &&
                             pwrite(descriptor, next.data(), next.size(), 0) == static_cast<ssize_t>(next.size());
        close(descriptor);
        if (!written)
            throw std::runtime_error("Cannot count the blocks of addresses in " + path);
        return taken;
    }();
    static std::atomic<int> next = 0;
    constexpr int kPerBlock = 1000;
    const int number = next++;
    if (number >= kPerBlock)
        throw std::runtime_error("A test took more addresses than its block holds");
    const int index = block % 15000 * kPerBlock + number;
    return "127." + std::to_string(10 + index / 62500) + "." + std::to_string(index / 250 % 250) + "." +
           std::to_string(1 + index % 250);
}

Answer Ask(unsigned short port, const std::string& source, const std::string& method, const std::string& path,
           const std::string& body = "", const std::string& token = "", const std::string& ifMatch = "") {
    return SendTo(port, source, method, path, body, token, ifMatch);
}

struct Login {
    std::string player;
    std::string token;
};

Login LogIn(unsigned short port, const std::string& source, const std::string& device) {
    const Answer answer =
        Ask(port, source, "POST", "/backend/v1/login", JsonValue::MakeObject({{"deviceId", device}}).Dump());
    if (answer.status != 200)
        throw std::runtime_error("The login failed: " + answer.text);
    return {answer.body.Find("playerId")->AsText(), answer.body.Find("token")->AsText()};
}

std::unique_ptr<Server::Database> SharedStore(const Cluster& cluster) {
    return Server::OpenDatabase(Cluster::Line(cluster.folder / "database"));
}

TEST(Nodes, LoginsUserDataAndSavesHoldAcrossNodes) {
    const Cluster cluster;
    for (int each = 0; each < 6; ++each) {
        const std::string source = NewSource();
        const std::string device = NewDeviceId();
        const auto node = [&](int step) { return cluster.nodes[(each + step) % 3]; };
        const Login login = LogIn(node(0), source, device);
        // The same device is the same player on every node.
        EXPECT_EQ(LogIn(node(1), source, device).player, login.player);

        // Public, so that the read by id gives it back.
        const std::string data =
            JsonValue::MakeObject(
                {{"data", JsonValue::MakeObject({{"note", std::to_string(100 + each)}})}, {"permission", "Public"}})
                .Dump();
        ASSERT_EQ(Ask(node(1), source, "POST", "/backend/v1/user-data/update", data, login.token).status, 200);
        for (const unsigned short port : {node(2), cluster.front}) {
            const Answer read = Ask(
                port, source, "POST", "/backend/v1/user-data/get",
                JsonValue::MakeObject({{"playerId", login.player}, {"keys", JsonValue::MakeArray({"note"})}}).Dump(),
                login.token);
            ASSERT_EQ(read.status, 200) << read.text;
            EXPECT_NE(read.text.find(std::to_string(100 + each)), std::string::npos) << read.text;
        }

        // A saved game written through one node reads back whole through the others, and its version is the
        // store's: a commit on another node that missed the first is told of it.
        const Answer signIn = Ask(node(0), source, "POST", "/game-services/v1/sign-in",
                                  JsonValue::MakeObject({{"accountSecret", device}, {"displayName", "Ilse"}}).Dump());
        ASSERT_EQ(signIn.status, 200) << signIn.text;
        const std::string account = signIn.body.Find("token")->AsText();
        const std::string bytes = std::string("saved\0game ", 11) + std::to_string(each);
        const std::string commit = JsonValue::MakeObject({{"playedMilliseconds", 60'000 * (each + 1)},
                                                          {"description", "Round " + std::to_string(each)},
                                                          {"data", Wire::EncodeBase64(bytes)}})
                                       .Dump();
        const Answer put =
            Ask(node(1), source, "PUT", "/game-services/v1/saved-games/UlvaroSave", commit, account, "0");
        ASSERT_EQ(put.status, 200) << put.text;
        EXPECT_EQ(Ask(node(2), source, "GET", "/game-services/v1/saved-games/UlvaroSave/data", "", account).text,
                  bytes);
        const Answer open = Ask(node(0), source, "GET", "/game-services/v1/saved-games/UlvaroSave", "", account);
        EXPECT_EQ(open.body.Find("version")->AsInt(), 1);
    }
}

TEST(Nodes, TheLimitsOnNewAccountsAndEventsHoldAcrossNodes) {
    const Cluster cluster;
    // The accounts made from one address in an hour, made on the nodes in turn: a node alone would let each of them
    // make as many again.
    const std::string source = NewSource();
    for (int each = 0; each < Server::CreationLimit::kPerHour; ++each)
        LogIn(cluster.nodes[each % 3], source, NewDeviceId());
    for (const unsigned short port : {cluster.nodes[0], cluster.nodes[1], cluster.nodes[2], cluster.front}) {
        const Answer refused =
            Ask(port, source, "POST", "/backend/v1/login", JsonValue::MakeObject({{"deviceId", NewDeviceId()}}).Dump());
        EXPECT_EQ(refused.status, 429) << port << ": " << refused.text;
    }
    // Through HAProxy a node counts the player's address, which the PROXY line names, not HAProxy's.
    EXPECT_NO_THROW(LogIn(cluster.front, NewSource(), NewDeviceId()));

    // A player's events in a minute, sent to the nodes in turn.
    const std::string other = NewSource();
    const Login login = LogIn(cluster.nodes[0], other, NewDeviceId());
    const std::string event =
        JsonValue::MakeObject({{"eventName", "level_start"}, {"body", JsonValue::MakeObject({})}}).Dump();
    int accepted = 0;
    for (int each = 0; each <= 120; ++each) {
        const Answer sent =
            Ask(cluster.nodes[each % 3], other, "POST", "/backend/v1/player-events", event, login.token);
        if (sent.status == 200)
            ++accepted;
        else
            EXPECT_EQ(sent.status, 429) << sent.text;
    }
    EXPECT_EQ(accepted, 120);
}

TEST(Nodes, BoardCountsEqualARecountAfterWritesThroughAllNodes) {
    const Cluster cluster;
    const auto store = SharedStore(cluster);
    struct Player {
        std::string source;
        Login login;
        std::string name;
    };
    std::vector<Player> players;
    for (int each = 0; each < 45; ++each) {
        Player player{.source = NewSource(), .login = {}, .name = ""};
        player.login = LogIn(cluster.nodes[each % 3], player.source, NewDeviceId());
        player.name = "N" + player.login.player.substr(0, 8);
        const std::string data =
            JsonValue::MakeObject({{"data", JsonValue::MakeObject({{"dp_u", player.name}})}}).Dump();
        ASSERT_EQ(Ask(cluster.nodes[(each + 1) % 3], player.source, "POST", "/backend/v1/user-data/update", data,
                      player.login.token)
                      .status,
                  200);
        players.push_back(std::move(player));
    }
    // Rounds of new ranks, each round's entries put at once by three threads through the nodes and HAProxy, moving
    // rows between boards and ranks, many to equal ranks.
    const std::vector<std::string> countries = {"DE", "FR", "XQ"};
    std::atomic<int> refused = 0;
    for (int round = 0; round < 4; ++round) {
        store->Transact([&](Server::Sql& sql) {
            for (std::size_t each = 0; each < players.size(); ++each) {
                const std::int64_t rank =
                    1000 + static_cast<std::int64_t>((each * 7 + static_cast<std::size_t>(round) * 13) % 9) * 25;
                Server::DuelLedger::Store(sql, players[each].login.player,
                                          Server::Standing{.rank = rank, .maxRank = rank, .wins = round, .losses = 1},
                                          Server::Clock().Now());
            }
        });
        std::vector<std::thread> threads;
        threads.reserve(3);
        for (int thread = 0; thread < 3; ++thread) {
            threads.emplace_back([&, thread, round] {
                for (std::size_t each = thread; each < players.size(); each += 3) {
                    const Player& player = players[each];
                    const JsonValue entry = JsonValue::MakeObject(
                        {{"userId", player.login.player},
                         {"country", countries[(each + static_cast<std::size_t>(round)) % countries.size()]},
                         {"wins", round},
                         {"losses", 1}});
                    const unsigned short port = (each + static_cast<std::size_t>(round)) % 4 == 3
                                                    ? cluster.front
                                                    : cluster.nodes[(each + round) % 4 % 3];
                    if (Ask(port, player.source, "PUT", "/leaderboard/v1/players", entry.Dump(), player.login.token)
                            .status != 200)
                        ++refused;
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
    }
    EXPECT_EQ(refused, 0);
    store->Read([](Server::Sql& sql) { EXPECT_EQ(Server::Leaderboard::CountDifferences(sql), 0); });
    // A recount finds the counts right, and rebuilds nothing.
    EXPECT_FALSE(Server::Leaderboard::CheckCounts(*store));
}

TEST(Nodes, OnlyOneNodeRecountsTheBoardsAtItsStart) {
    const Cluster cluster;
    int skipped = 0;
    for (int node = 1; node <= 3; ++node) {
        std::ifstream log(cluster.folder / ("node" + std::to_string(node)) / "log");
        for (std::string line; std::getline(log, line);)
            skipped += line.find("Another node checked the boards' counts") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(skipped, 2);
}

/// A node of the test's own on the fixture's store and Redis, beside its three.
struct ExtraNode {
    /// With the fixture's settings unless `options` names others.
    ExtraNode(const Cluster& cluster, const std::filesystem::path& folder, std::vector<std::string> options = {}) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::vector<std::string> arguments = ServerProcess::NodeCommand(cluster.folder, folder);
        arguments.insert(arguments.end(), {"--redis", Cluster::Line(cluster.folder / "redis-address")});
        if (options.empty())
            options = {"--config", (cluster.folder / "settings.json").string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        pid = ServerProcess::Start(arguments, folder / "log", folder / "port");
        port = static_cast<unsigned short>(std::stoi(Cluster::Line(folder / "port")));
    }
    ~ExtraNode() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    ExtraNode(const ExtraNode&) = delete;
    ExtraNode& operator=(const ExtraNode&) = delete;

    /// Whether the process ended within the wait, reaped if so.
    bool EndedWithin(std::chrono::milliseconds wait) {
        const auto until = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < until) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    pid_t pid = -1;
    unsigned short port = 0;
};

TEST(Nodes, ANodeThatDrainsIsNotReadyYetServesUntilItsBalancerHasTakenItOut) {
    const Cluster cluster;
    ExtraNode node(cluster, cluster.folder / "draining");
    const std::string source = NewSource();
    EXPECT_EQ(Ask(node.port, source, "GET", "/ready").status, 200);
    ASSERT_EQ(kill(node.pid, SIGTERM), 0);
    const auto asked = std::chrono::steady_clock::now();
    // Not ready at once, while the process still answers and serves what it is asked.
    for (int tries = 0; tries < 50 && Ask(node.port, source, "GET", "/ready").status != 503; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const Answer ready = Ask(node.port, source, "GET", "/ready");
    EXPECT_EQ(ready.status, 503);
    EXPECT_NE(ready.text.find("draining"), std::string::npos) << ready.text;
    EXPECT_EQ(Ask(node.port, source, "GET", "/health").status, 200);
    EXPECT_NE(Ask(node.port, source, "GET", "/metrics").text.find("ulvaro_draining 1"), std::string::npos);
    EXPECT_NO_THROW(LogIn(node.port, source, NewDeviceId()));
    // It goes once the balancer's checks have surely seen it, and without a duel to wait for, soon after.
    EXPECT_TRUE(node.EndedWithin(std::chrono::seconds(10)));
    EXPECT_GE(std::chrono::steady_clock::now() - asked, std::chrono::milliseconds(1900));
}

/// A connection held open from a loopback address of its own.
class HeldLink {
public:
    HeldLink(unsigned short port, const std::string& source) : descriptor(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in from{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(port), .sin_addr = {}, .sin_zero = {}};
        inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
        const timeval wait{.tv_sec = 2, .tv_usec = 0};
        setsockopt(descriptor, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (bind(descriptor, reinterpret_cast<const sockaddr*>(&from), sizeof from) != 0 ||
            connect(descriptor, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
            throw std::runtime_error("Cannot connect from " + source);
    }
    ~HeldLink() { close(descriptor); }
    HeldLink(const HeldLink&) = delete;
    HeldLink& operator=(const HeldLink&) = delete;

    /// Whether the server answers a request on the link and keeps it open; a link that it refused is closed unread.
    bool Answers() {
        const std::string ask = "GET /health HTTP/1.1\r\nHost: node\r\n\r\n";
        if (send(descriptor, ask.data(), ask.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(ask.size()))
            return false;
        std::array<char, 512> reply{};
        const ssize_t got = recv(descriptor, reply.data(), reply.size(), 0);
        return got > 0 && std::string_view(reply.data(), static_cast<std::size_t>(got)).starts_with("HTTP/1.1 200");
    }

private:
    int descriptor;
};

TEST(Nodes, AnAddresssConnectionsAreCountedAcrossNodesAndThoseOfANodeThatDiedLapse) {
    const Cluster cluster;
    // Two nodes of the test's own, a group apart from the fixture's under a prefix of their own.
    const std::filesystem::path folder = cluster.folder / ("links-" + NewDeviceId().substr(0, 8));
    std::filesystem::create_directories(folder);
    const std::string prefix = "t" + NewDeviceId().substr(0, 10) + ":";
    std::ofstream(folder / "settings.json")
        << JsonValue::MakeObject(
               {{"maxConnectionsPerAddress", 3},
                {"storeConnections", 2},
                {"nodes", JsonValue::MakeObject({{"prefix", prefix}, {"beatMs", 200}, {"lapseMs", 2000}})}})
               .Dump();
    const std::vector<std::string> options{"--config", (folder / "settings.json").string()};
    std::optional<ExtraNode> a(std::in_place, cluster, folder / "a", options);
    ExtraNode b(cluster, folder / "b", options);

    // The limits of the fixture's group are not this group's: an address that made its hour's accounts there makes
    // more here.
    const std::string maker = NewSource();
    for (int each = 0; each < Server::CreationLimit::kPerHour; ++each)
        LogIn(cluster.nodes[each % 3], maker, NewDeviceId());
    EXPECT_EQ(Ask(cluster.front, maker, "POST", "/backend/v1/login",
                  JsonValue::MakeObject({{"deviceId", NewDeviceId()}}).Dump())
                  .status,
              429);
    EXPECT_NO_THROW(LogIn(b.port, maker, NewDeviceId()));

    const std::string source = NewSource();
    std::vector<std::unique_ptr<HeldLink>> onA;
    std::vector<std::unique_ptr<HeldLink>> onB;
    for (int each = 0; each < 2; ++each) {
        onA.push_back(std::make_unique<HeldLink>(a->port, source));
        ASSERT_TRUE(onA.back()->Answers());
    }
    onB.push_back(std::make_unique<HeldLink>(b.port, source));
    ASSERT_TRUE(onB.back()->Answers());
    // Three across the two nodes is the address's share, on either.
    EXPECT_FALSE(HeldLink(b.port, source).Answers());
    EXPECT_FALSE(HeldLink(a->port, source).Answers());
    // Another address has its own.
    EXPECT_TRUE(HeldLink(b.port, NewSource()).Answers());

    // One closed on B leaves room for one on A, once B has let it go.
    onB.clear();
    bool admitted = false;
    for (int tries = 0; tries < 40 && !admitted; ++tries) {
        auto link = std::make_unique<HeldLink>(a->port, source);
        admitted = link->Answers();
        if (admitted)
            onA.push_back(std::move(link));
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(admitted);
    EXPECT_FALSE(HeldLink(b.port, source).Answers());

    // A killed, its three lapse with its beat, and B takes three again. The lapse is longer than a loaded machine's
    // stall of a live node's beat, which would let in links that still count.
    kill(a->pid, SIGKILL);
    a.reset();
    onA.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    for (int each = 0; each < 3; ++each) {
        onB.push_back(std::make_unique<HeldLink>(b.port, source));
        EXPECT_TRUE(onB.back()->Answers()) << each;
    }
    EXPECT_FALSE(HeldLink(b.port, source).Answers());
}

/// A link to one node's realtime database, signed in as the device key's uid; as a new player, or as the login's.
struct TreeLink {
    TreeLink(unsigned short port, const std::string& deviceKey, const std::string& token = {})
        : link(port, token.empty() ? LogIn(port, NewSource(), NewDeviceId()).token : token,
               std::string(Wire::Database::kPath)),
          uid(Server::DatabaseService::UidOf(deviceKey)) {
        link.Send(JsonValue::MakeObject({{"op", "signInAnonymously"}, {"id", 0}, {"deviceKey", deviceKey}}));
        if (!Answer(0))
            throw std::runtime_error("The sign-in was not answered");
    }
    /// The answer to the request of that id, or null where none came in time.
    std::optional<JsonValue> Answer(std::int64_t id) {
        while (std::optional<JsonValue> message = link.Next(std::chrono::seconds(10))) {
            if (const JsonValue* answered = message->Find("id"); answered && answered->AsInt() == id)
                return message;
        }
        return std::nullopt;
    }
    RoomClient link;
    std::string uid;
};

TEST(Nodes, ManyWritersThroughThreeNodesAtOnceHaveEveryWriteKeptAndReadBack) {
    // Each writer sends all its writes at once, under its own player's path, so that every node has a write with the
    // store at every moment: none waits on another node's elsewhere in the tree, so none is refused.
    const Cluster cluster;
    constexpr int kWriters = 12;
    constexpr int kWrites = 40;
    struct Writer {
        std::string deviceKey = NewDeviceId();
        std::string uid;
        int kept = 0;
        std::vector<std::string> refused;
        std::string failure;
    };
    std::vector<Writer> writers(kWriters);
    std::vector<std::thread> threads;
    threads.reserve(kWriters);
    for (int w = 0; w < kWriters; ++w) {
        threads.emplace_back([&cluster, &mine = writers[static_cast<std::size_t>(w)], w] {
            try {
                TreeLink tree(cluster.nodes[static_cast<std::size_t>(w % 3)], mine.deviceKey);
                mine.uid = tree.uid;
                for (int k = 1; k <= kWrites; ++k)
                    tree.link.Send(JsonValue::MakeObject({{"op", "set"},
                                                          {"id", k},
                                                          {"path", "players/" + tree.uid + "/w/" + std::to_string(k)},
                                                          {"value", k}}));
                for (int k = 1; k <= kWrites; ++k) {
                    const std::optional<JsonValue> answer = tree.Answer(k);
                    if (!answer)
                        throw std::runtime_error("write " + std::to_string(k) + " was not answered");
                    if (KindOf(*answer) == "ok")
                        ++mine.kept;
                    else
                        mine.refused.push_back(answer->Dump());
                }
            } catch (const std::exception& failure) {
                mine.failure = failure.what();
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    const std::unique_ptr<Server::Database> store = SharedStore(cluster);
    for (std::size_t w = 0; w < writers.size(); ++w) {
        const Writer& writer = writers[w];
        ASSERT_EQ(writer.failure, "") << "writer " << w;
        EXPECT_EQ(writer.kept, kWrites) << "writer " << w
                                        << " was refused: " << (writer.refused.empty() ? "" : writer.refused.front());
        // Every write is in the store, and reads back whole through another node once it has heard of them.
        const std::string path = "players/" + writer.uid + "/w";
        std::size_t rows = 0;
        store->Read([&](Server::Sql& sql) {
            rows = sql.Query("SELECT path FROM realtime_node WHERE path >= ? AND path < ?", {path + "/", path + "0"})
                       .size();
        });
        EXPECT_EQ(rows, static_cast<std::size_t>(kWrites)) << "writer " << w;
        TreeLink reader(cluster.nodes[(w + 1) % 3], writer.deviceKey);
        JsonValue read;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        do {
            reader.link.Send(JsonValue::MakeObject({{"op", "get"}, {"id", 1}, {"path", path}}));
            const std::optional<JsonValue> answer = reader.Answer(1);
            ASSERT_TRUE(answer.has_value());
            read = answer->Find("value") ? *answer->Find("value") : JsonValue();
        } while ((!read.IsObject() || read.AsObject().size() != kWrites) && std::chrono::steady_clock::now() < until);
        ASSERT_TRUE(read.IsObject()) << read.Dump();
        ASSERT_EQ(read.AsObject().size(), static_cast<std::size_t>(kWrites)) << read.Dump();
        for (int k = 1; k <= kWrites; ++k) {
            const JsonValue* value = read.Find(std::to_string(k));
            EXPECT_TRUE(value && *value == JsonValue(k)) << "writer " << w << " write " << k << ": " << read.Dump();
        }
    }
}

TEST(Nodes, AWebSocketPassesThroughHAProxyToANode) {
    // The room service's link through HAProxy: its handshake, the game's hello and the server's answer.
    const TestServer front;
    RoomClient link(front);
    EXPECT_FALSE(link.UserId().empty());
    link.Close();
}

}  // namespace

// Rooms across the nodes.

namespace {

constexpr int kAction = 10;
constexpr int kSync = 11;

/// A player's link to one node's room service, in a build of the case's own so that no other case meets it.
std::unique_ptr<RoomClient> LinkTo(unsigned short port, const std::string& build, Login* login = nullptr) {
    const Login made = LogIn(port, NewSource(), NewDeviceId());
    if (login)
        *login = made;
    return std::make_unique<RoomClient>(port, RoomClient::As{made.token}, RoomClient::TestBuild() + "-" + build);
}

JsonValue Wholes(const std::vector<std::int64_t>& values) {
    JsonValue::Items items;
    for (const std::int64_t value : values)
        items.emplace_back(value);
    return JsonValue::MakeArray(std::move(items));
}

/// One of the duel's actions, as the sender's game raises it.
void Act(RoomClient& from, RoomClient& to, const std::string& type, JsonValue record) {
    from.Send(JsonValue::MakeObject({{"op", "raiseEvent"},
                                     {"code", kAction},
                                     {"content", JsonValue::MakeObject({{"aIT", type},
                                                                        {"aI", std::move(record)},
                                                                        {"p", from.UserId()},
                                                                        {"l", 2},
                                                                        {"r", JsonValue::MakeObject()}})}}));
    const JsonValue heard = to.Expect("event");
    const JsonValue* content = heard.Find("content");
    ASSERT_TRUE(content && content->Find("aIT")) << heard.Dump();
    EXPECT_EQ(content->Find("aIT")->AsText(), type);
}

void Sync(RoomClient& from, RoomClient& to, const std::string& what) {
    from.Send(JsonValue::MakeObject({{"op", "raiseEvent"}, {"code", kSync}, {"content", what}}));
    const JsonValue heard = to.Expect("event");
    const JsonValue* content = heard.Find("content");
    EXPECT_TRUE(content && content->IsText() && content->AsText() == what) << heard.Dump();
}

JsonValue MoveOf(std::int64_t pit) {
    return JsonValue::MakeObject({{"mI", 0}, {"pI", 1}, {"sI", pit}});
}

JsonValue Opening(const std::vector<std::int64_t>& other, const std::vector<std::int64_t>& own) {
    return JsonValue::MakeObject({{"p1Ss", Wholes(other)}, {"p1Se", 0}, {"p2Ss", Wholes(own)}, {"p2Se", 0}});
}

/// The first searches and the second joins its room: the two are in one room, the first its seat 0.
void Meet(RoomClient& first, RoomClient& second, int maxPlayers = 2) {
    first.Search("", 0, maxPlayers);
    first.Expect("createdRoom");
    first.Expect("joinedRoom");
    second.Search("", 0, maxPlayers);
    const JsonValue joined = second.Expect("joinedRoom");
    ASSERT_TRUE(joined.Find("room")) << joined.Dump();
    EXPECT_EQ(joined.Find("room")->Find("players")->AsArray().size(), 2U) << joined.Dump();
    first.Expect("playerEntered");
}

Server::Standing StandingOf(Server::Database& store, const std::string& player) {
    Server::Standing standing;
    store.Read([&](Server::Sql& sql) { standing = Server::DuelLedger::Read(sql, player); });
    return standing;
}

void GiveRank(Server::Database& store, const std::string& player, std::int64_t rank) {
    store.Transact([&](Server::Sql& sql) {
        Server::DuelLedger::Store(sql, player, Server::Standing{.rank = rank, .maxRank = rank}, Server::Clock().Now());
    });
}

/// Waits a few seconds for the player's standing to pass the test, which the nodes report as they settle.
bool StandingBecomes(Server::Database& store, const std::string& player,
                     const std::function<bool(const Server::Standing&)>& test,
                     std::chrono::milliseconds longest = std::chrono::seconds(5)) {
    const auto until = std::chrono::steady_clock::now() + longest;
    while (!test(StandingOf(store, player))) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

/// Both players at rank 1000 meet, the first's room, and the first fills the board with four stones a pit: the duel has
/// begun and charged them.
void BeginDuel(Server::Database& store, RoomClient& first, RoomClient& second, const Login& maker,
               const Login& joiner) {
    GiveRank(store, maker.player, 1000);
    GiveRank(store, joiner.player, 1000);
    Meet(first, second);
    Act(first, second, "SlotPopulateAction", Opening({4, 4, 4, 4, 4, 4}, {4, 4, 4, 4, 4, 4}));
    ASSERT_TRUE(StandingBecomes(store, joiner.player, [](const auto& now) { return now.rank < 1000; }))
        << "the duel's start charged no one";
}

/// Whether both players stand again as before a duel that had no contest.
bool NothingCost(Server::Database& store, const Login& maker, const Login& joiner) {
    bool both = true;
    for (const std::string& player : {maker.player, joiner.player}) {
        both = StandingBecomes(store, player,
                               [](const auto& now) { return now.rank == 1000 && now.wins == 0 && now.losses == 0; }) &&
               both;
    }
    return both;
}

}  // namespace

TEST(Nodes, TwoLinksOnTwoNodesMeetBySearchAndPlayAWholeDuelInStepWithTheRematch) {
    const Cluster cluster;
    const auto store = SharedStore(cluster);
    struct Case {
        std::string name;
        unsigned short first;
        unsigned short second;
    };
    // Each node's own port, and once HAProxy for the one that joins, which sends it to any node.
    for (const Case& each :
         {Case{"direct", cluster.nodes[0], cluster.nodes[1]}, Case{"front", cluster.nodes[2], cluster.front}}) {
        SCOPED_TRACE(each.name);
        Login maker;
        Login joiner;
        const auto a = LinkTo(each.first, "duel-" + each.name, &maker);
        const auto b = LinkTo(each.second, "duel-" + each.name, &joiner);
        GiveRank(*store, maker.player, 1000);
        GiveRank(*store, joiner.player, 1000);
        Meet(*a, *b);

        // Seat 0 fills the board with one stone a side; seat 1's move into its store ends the game, 1 to 0.
        Act(*a, *b, "SlotPopulateAction", Opening({0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}));
        EXPECT_TRUE(StandingBecomes(*store, maker.player, [](const auto& now) { return now.rank < 1000; }))
            << "the duel's start charged no one";
        Act(*a, *b, "RemoteMoveAction", MoveOf(0));
        Act(*b, *a, "RemoteMoveAction", MoveOf(5));
        Act(*a, *b, "RemoteGameOverRankAction", JsonValue::MakeObject({{"r", 5}}));
        Act(*b, *a, "RemoteGameOverRankAction", JsonValue::MakeObject({{"r", 3}}));
        EXPECT_TRUE(
            StandingBecomes(*store, joiner.player, [](const auto& now) { return now.wins == 1 && now.rank > 1000; }));
        EXPECT_TRUE(
            StandingBecomes(*store, maker.player, [](const auto& now) { return now.losses == 1 && now.rank < 1000; }));

        // The rematch, in the same room on its owner: seat 1 fills and moves first.
        Sync(*a, *b, "Rematch");
        Sync(*b, *a, "Rematch");
        Act(*b, *a, "SlotPopulateAction", Opening({3, 4, 5, 4, 3, 4}, {5, 4, 3, 4, 5, 3}));
        // Seat 0's move out of turn is refused on the owner, whichever node relayed it, and its sender is out.
        a->Send(JsonValue::MakeObject({{"op", "raiseEvent"},
                                       {"code", kAction},
                                       {"content", JsonValue::MakeObject({{"aIT", "RemoteMoveAction"},
                                                                          {"aI", MoveOf(0)},
                                                                          {"p", a->UserId()},
                                                                          {"l", 2},
                                                                          {"r", JsonValue::MakeObject()}})}}));
        EXPECT_TRUE(a->ClosedWithin(std::chrono::seconds(3)));
        b->Expect("playerLeft");
    }
}

TEST(Nodes, AGameIdMadeOnOneNodeIsJoinedFromAnother) {
    const Cluster cluster;
    const auto a = LinkTo(cluster.nodes[0], "game-id");
    const auto b = LinkTo(cluster.nodes[1], "game-id");
    const auto c = LinkTo(cluster.nodes[2], "game-id");
    const std::string game = "g-" + NewDeviceId().substr(0, 12);
    a->Send(JsonValue::MakeObject(
        {{"op", "createRoom"}, {"maxPlayers", 2}, {"props", JsonValue::MakeObject({{"Id", game}})}}));
    a->Expect("createdRoom");
    a->Expect("joinedRoom");
    const auto join = [&](RoomClient& link, const std::string& id) {
        link.Send(
            JsonValue::MakeObject({{"op", "joinRandom"}, {"expectedProps", JsonValue::MakeObject({{"Id", id}})}}));
    };
    // Another id is no one's game.
    join(*b, game + "x");
    EXPECT_EQ(b->Expect("joinRandomFailed").Find("code")->AsInt(), Wire::Realtime::Code::kNoMatchFound);
    // The game is listed for the other nodes just after its maker hears of it: a friend who comes too soon finds it
    // when they try again, as a player would.
    for (int tries = 0;; ++tries) {
        join(*b, game);
        const std::optional<JsonValue> answer = b->Next(std::chrono::seconds(5));
        ASSERT_TRUE(answer) << "no answer to the search";
        if (KindOf(*answer) == "joinedRoom")
            break;
        ASSERT_EQ(KindOf(*answer), "joinRandomFailed") << answer->Dump();
        ASSERT_LT(tries, 20) << "the game was never found from another node";
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    a->Expect("playerEntered");
    // Full, it is no one else's.
    join(*c, game);
    c->Expect("joinRandomFailed");
    Sync(*b, *a, "hello");
    Sync(*a, *b, "welcome");
}

namespace {

JsonValue MakeGame(const std::string& game) {
    return JsonValue::MakeObject(
        {{"op", "createRoom"}, {"maxPlayers", 2}, {"props", JsonValue::MakeObject({{"Id", game}})}});
}

JsonValue JoinGame(const std::string& game) {
    return JsonValue::MakeObject({{"op", "joinRandom"}, {"expectedProps", JsonValue::MakeObject({{"Id", game}})}});
}

/// Makes the game until it is not told that the game exists, for a few seconds at most, as its maker's game would once
/// its first room is gone; the last answer.
JsonValue MakeWhenFree(RoomClient& link, const std::string& game) {
    for (int tries = 0;; ++tries) {
        link.Send(MakeGame(game));
        std::optional<JsonValue> answer = link.Next();
        if (!answer || KindOf(*answer) != "createRoomFailed" || tries == 60)
            return answer ? *answer : JsonValue();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

/// Asks to join the game until the answer is not a miss, as a friend who came too soon tries again; the last answer.
JsonValue JoinWhenListed(RoomClient& link, const std::string& game) {
    for (int tries = 0;; ++tries) {
        link.Send(JoinGame(game));
        std::optional<JsonValue> answer = link.Next(std::chrono::seconds(5));
        if (!answer || KindOf(*answer) != "joinRandomFailed" || tries == 20)
            return answer ? *answer : JsonValue();
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

}  // namespace

TEST(Nodes, OneAccountsGameIdIsOneRoomWhicheverNodesMakeIt) {
    // The host's link came back through another node, or it plays on two devices: its game is made once.
    const Cluster cluster;
    const std::string build = RoomClient::TestBuild() + "-made-twice";
    const Login host = LogIn(cluster.nodes[0], NewSource(), NewDeviceId());
    const std::string game = "g-" + NewDeviceId().substr(0, 12);
    auto first = std::make_unique<RoomClient>(cluster.nodes[0], RoomClient::As{host.token}, build);
    first->Send(MakeGame(game));
    first->Expect("createdRoom");
    first->Expect("joinedRoom");
    const auto madeAgain = [&](unsigned short port) {
        RoomClient again(port, RoomClient::As{host.token}, build);
        again.Send(MakeGame(game));
        const JsonValue answer = again.Expect("createRoomFailed");
        EXPECT_EQ(answer.Find("code") ? answer.Find("code")->AsInt() : 0, Wire::Realtime::Code::kGameIdAlreadyExists)
            << answer.Dump();
    };
    // Open, and once its guest came and it is full, the game is the host's one room on every node.
    for (const unsigned short port : {cluster.nodes[1], cluster.nodes[2], cluster.front})
        madeAgain(port);
    Login guest;
    const auto guestLink = LinkTo(cluster.nodes[2], "made-twice", &guest);
    EXPECT_EQ(KindOf(JoinWhenListed(*guestLink, game)), "joinedRoom");
    first->Expect("playerEntered");
    for (const unsigned short port : {cluster.nodes[1], cluster.nodes[2]})
        madeAgain(port);

    // Another account's game of the same id is another game.
    const auto other = std::make_unique<RoomClient>(cluster.nodes[1], RoomClient::As{guest.token}, build);
    other->Send(MakeGame(game));
    other->Expect("createdRoom");

    // Once the host's room is gone, the id is its own to make again on another node.
    first->Close();
    guestLink->Close();
    RoomClient remade(cluster.nodes[1], RoomClient::As{host.token}, build);
    const JsonValue made = MakeWhenFree(remade, game);
    EXPECT_EQ(KindOf(made), "createdRoom") << "the game's first room held its id after it was gone: " << made.Dump();

    // Two devices of one account that make one game at once on two nodes make one room.
    const Login twin = LogIn(cluster.nodes[0], NewSource(), NewDeviceId());
    for (int round = 0; round < 4; ++round) {
        const std::string both = game + "-" + std::to_string(round);
        std::array<std::unique_ptr<RoomClient>, 2> devices{
            std::make_unique<RoomClient>(cluster.nodes[round % 3], RoomClient::As{twin.token}, build),
            std::make_unique<RoomClient>(cluster.nodes[(round + 1) % 3], RoomClient::As{twin.token}, build)};
        std::array<std::string, 2> answers;
        std::array<std::thread, 2> makers;
        for (std::size_t each = 0; each < 2; ++each) {
            makers[each] = std::thread([&, each] {
                devices[each]->Send(MakeGame(both));
                const std::optional<JsonValue> answer = devices[each]->Next();
                answers[each] = answer ? KindOf(*answer) : "";
            });
        }
        for (std::thread& maker : makers)
            maker.join();
        std::ranges::sort(answers);
        EXPECT_EQ(answers, (std::array<std::string, 2>{"createRoomFailed", "createdRoom"})) << "round " << round;
    }
}

TEST(Nodes, TheInvitedPlayerOnAnotherNodeJoinsTheDeclaredGameAndNoOneElseDoes) {
    // The lobby's two players meet on one node's database, as in the game: the waiting one makes the lobby's room,
    // the other comes in, asks it to confirm, leaves it and declares the game that it makes on its own node. The
    // invited player's links are on another node than the host's room, and a squatter of the game's id made a room of
    // it on the invited player's node first.
    const Cluster cluster;
    const std::string build = RoomClient::TestBuild() + "-invited";
    const Login waiter = LogIn(cluster.nodes[1], NewSource(), NewDeviceId());
    const Login host = LogIn(cluster.nodes[0], NewSource(), NewDeviceId());
    TreeLink waiterTree(cluster.nodes[1], NewDeviceId(), waiter.token);
    TreeLink hostTree(cluster.nodes[2], NewDeviceId(), host.token);
    std::int64_t ids = 0;
    const auto set = [&](TreeLink& tree, const std::string& path, JsonValue value) {
        tree.link.Send(
            JsonValue::MakeObject({{"op", "set"}, {"id", ++ids}, {"path", path}, {"value", std::move(value)}}));
        const std::optional<JsonValue> answer = tree.Answer(ids);
        ASSERT_TRUE(answer && KindOf(*answer) == "ok") << path << ": " << (answer ? answer->Dump() : "no answer");
    };
    const std::string lobbyRoom = "lobby/rooms/Room" + NewDeviceId().substr(0, 10);
    set(waiterTree, lobbyRoom,
        JsonValue::MakeObject(
            {{"gI", ""}, {"s", 0}, {"lt", 2}, {"wP", JsonValue::MakeObject({{waiterTree.uid, true}})}}));
    // The host's node's database hears of the room before the host comes in.
    for (int tries = 0; tries < 100; ++tries) {
        hostTree.link.Send(JsonValue::MakeObject({{"op", "get"}, {"id", ++ids}, {"path", lobbyRoom + "/lt"}}));
        const std::optional<JsonValue> answer = hostTree.Answer(ids);
        if (answer && answer->Find("value") && *answer->Find("value") == JsonValue(2))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    set(hostTree, lobbyRoom + "/wP/" + hostTree.uid, true);
    set(hostTree, lobbyRoom + "/wP", JsonValue::MakeObject({{waiterTree.uid, false}, {hostTree.uid, false}}));
    set(waiterTree, lobbyRoom + "/wP/" + waiterTree.uid, true);
    hostTree.link.Send(
        JsonValue::MakeObject({{"op", "remove"}, {"id", ++ids}, {"path", lobbyRoom + "/wP/" + hostTree.uid}}));
    ASSERT_TRUE(hostTree.Answer(ids));

    const std::string game = "Game" + NewDeviceId().substr(0, 12);
    const auto squatter = LinkTo(cluster.nodes[1], "invited");
    RoomClient& squatterLink = *squatter;
    squatterLink.Send(MakeGame(game));
    squatterLink.Expect("createdRoom");
    squatterLink.Expect("joinedRoom");
    RoomClient hostLink(cluster.nodes[0], RoomClient::As{host.token}, build);
    hostLink.Send(MakeGame(game));
    hostLink.Expect("createdRoom");
    hostLink.Expect("joinedRoom");
    set(hostTree, lobbyRoom + "/gI", game);
    // Every node has the declaration, as the invited player's listener would have it before it joins.
    for (const unsigned short port : cluster.nodes) {
        TreeLink reader(port, NewDeviceId());
        bool heard = false;
        for (int tries = 0; tries < 100 && !heard; ++tries) {
            reader.link.Send(JsonValue::MakeObject({{"op", "get"}, {"id", 1}, {"path", lobbyRoom + "/gI"}}));
            const std::optional<JsonValue> answer = reader.Answer(1);
            heard = answer && answer->Find("value") && *answer->Find("value") == JsonValue(game);
            if (!heard)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_TRUE(heard) << "node " << port << " never heard the declaration";
    }

    // A stranger that read the id, on any node, is let into no room of it.
    for (const unsigned short port : {cluster.nodes[0], cluster.nodes[1], cluster.nodes[2]}) {
        const auto stranger = LinkTo(port, "invited");
        stranger->Send(JoinGame(game));
        const JsonValue refused = stranger->Expect("joinRandomFailed");
        EXPECT_EQ(refused.Find("code") ? refused.Find("code")->AsInt() : 0, Wire::Realtime::Code::kNoMatchFound)
            << port;
    }
    // The invited player joins the host's room on the other node, past the squatter's on its own.
    RoomClient guestLink(cluster.nodes[1], RoomClient::As{waiter.token}, build);
    guestLink.Send(JoinGame(game));
    const JsonValue joined = guestLink.Expect("joinedRoom");
    ASSERT_TRUE(joined.Find("room")) << joined.Dump();
    EXPECT_EQ(joined.Find("room")->Find("players")->AsArray().size(), 2U) << joined.Dump();
    hostLink.Expect("playerEntered");
    EXPECT_FALSE(squatterLink.Next(std::chrono::milliseconds(100))) << "nobody came to the squatter";
    Sync(guestLink, hostLink, "hello");
    Sync(hostLink, guestLink, "welcome");
}

TEST(Nodes, TwoSearchesAtOnceOnTwoNodesMeet) {
    const Cluster cluster;
    for (int round = 0; round < 6; ++round) {
        const std::string build = "at-once-" + std::to_string(round);
        std::array<std::unique_ptr<RoomClient>, 2> links{LinkTo(cluster.nodes[round % 3], build),
                                                         LinkTo(cluster.nodes[(round + 1) % 3], build)};
        std::array<std::size_t, 2> players{};
        std::array<std::thread, 2> searches;
        for (std::size_t each = 0; each < 2; ++each) {
            searches[each] = std::thread([&, each] {
                links[each]->Search("C0 < 10", 1);
                // Either made the room and heard the other come, or joined the other's.
                for (int message = 0; message < 3; ++message) {
                    const std::optional<JsonValue> next = links[each]->Next();
                    if (!next)
                        return;
                    if (KindOf(*next) == "joinedRoom")
                        players[each] = next->Find("room")->Find("players")->AsArray().size();
                    if (KindOf(*next) == "playerEntered" || players[each] == 2)
                        return (void)(players[each] = 2);
                }
            });
        }
        for (std::thread& search : searches)
            search.join();
        EXPECT_EQ(players, (std::array<std::size_t, 2>{2, 2})) << "round " << round;
    }
}

namespace {

/// A fourth node on the fixture's store and Redis, with the fixture's options, that a case may kill.
class DoomedNode {
public:
    /// With the fixture's settings, and those of its heartbeat where `beats` gives them.
    explicit DoomedNode(const Cluster& cluster, const JsonValue& beats = JsonValue()) {
        folder = cluster.folder / ("extra-" + NewDeviceId().substr(0, 8));
        std::filesystem::create_directories(folder);
        std::filesystem::path config = cluster.folder / "settings.json";
        if (beats.IsObject()) {
            JsonValue settings = JsonValue::Parse(Cluster::Line(config));
            settings.Set("nodes", beats);
            config = folder / "settings.json";
            std::ofstream(config) << settings.Dump() << '\n';
        }
        args = ServerProcess::NodeCommand(cluster.folder, folder);
        args.insert(args.end(),
                    {"--redis", Cluster::Line(cluster.folder / "redis-address"), "--config", config.string()});
        std::ifstream options(cluster.folder / "options");
        for (std::string line; std::getline(options, line);)
            if (!line.empty())
                args.push_back(line);
        Start();
        name = Cluster::Line(folder / "data" / "server-name");
    }
    ~DoomedNode() { Kill(); }
    DoomedNode(const DoomedNode&) = delete;
    DoomedNode& operator=(const DoomedNode&) = delete;

    void Kill() {
        if (pid <= 0)
            return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }
    /// Killed and started again under its name, as its next run, on a port of its own.
    void Restart() {
        Kill();
        std::filesystem::remove(folder / "port");
        Start();
    }

    unsigned short port = 0;
    std::string name;

private:
    void Start() {
        // A node that does not name its port in time is ended by the start, and none is left behind.
        pid = ServerProcess::Start(args, folder / "log", folder / "port");
        port = static_cast<unsigned short>(std::stoi(Cluster::Line(folder / "port")));
    }

    std::filesystem::path folder;
    std::vector<std::string> args;
    pid_t pid = 0;
};

}  // namespace

TEST(Nodes, ANodeKilledMidDuelCostsNoRankAndItsPlayersSearchAgainAtOnce) {
    const Cluster cluster;
    const auto store = SharedStore(cluster);
    // The node that dies holds the room, or the link of the player who joined it from there.
    for (const bool ownsTheRoom : {true, false}) {
        SCOPED_TRACE(ownsTheRoom ? "the room's node" : "the joiner's node");
        const std::string build = ownsTheRoom ? "killed" : "killed-joiner";
        DoomedNode doomed(cluster);
        Login maker;
        Login joiner;
        auto a = LinkTo(ownsTheRoom ? doomed.port : cluster.nodes[0], build, &maker);
        auto b = LinkTo(ownsTheRoom ? cluster.nodes[0] : doomed.port, build, &joiner);
        BeginDuel(*store, *a, *b, maker, joiner);
        if (HasFatalFailure())
            return;
        Act(*a, *b, "RemoteMoveAction", MoveOf(0));
        // A game made by id on the node that dies is its maker's to make again elsewhere once the node's end is seen.
        Login host;
        const auto game = LinkTo(doomed.port, build, &host);
        const std::string gameId = "g-" + NewDeviceId().substr(0, 12);
        game->Send(MakeGame(gameId));
        game->Expect("createdRoom");

        doomed.Kill();
        // The survivor is told once its node has seen the killed one's heartbeat lapse: its room went, or the other
        // player left it, neither by the players' doing.
        auto& survivor = ownsTheRoom ? b : a;
        auto& fallen = ownsTheRoom ? a : b;
        const Login& fallenLogin = ownsTheRoom ? maker : joiner;
        survivor->Expect(ownsTheRoom ? "leftRoom" : "playerLeft", std::chrono::seconds(12));
        EXPECT_TRUE(NothingCost(*store, maker, joiner)) << "the killed node's duel cost a rank";
        RoomClient remade(cluster.nodes[1], RoomClient::As{host.token}, RoomClient::TestBuild() + "-" + build);
        const JsonValue made = MakeWhenFree(remade, gameId);
        EXPECT_EQ(KindOf(made), "createdRoom") << "the killed node's game kept its id: " << made.Dump();
        // Both search again at once: the one whose link fell with the node through HAProxy, the other on its link.
        if (!ownsTheRoom) {
            survivor->Send(JsonValue::MakeObject({{"op", "leave"}}));
            survivor->Expect("leftRoom");
        }
        survivor->Search("", 0);
        survivor->Expect("createdRoom");
        survivor->Expect("joinedRoom");
        fallen = std::make_unique<RoomClient>(cluster.front, RoomClient::As{fallenLogin.token},
                                              RoomClient::TestBuild() + "-" + build);
        fallen->Search("", 0);
        fallen->Expect("joinedRoom");
        survivor->Expect("playerEntered");
    }
}

TEST(Nodes, AMemberWhoseNodesRunLivedBetweenTwoBeatsOfTheRoomsNodeLeavesOnceThatNodeIsSeenBack) {
    const Cluster cluster;
    const auto store = SharedStore(cluster);
    DoomedNode member(cluster);
    // The room's node reads the others' heartbeats seldom: it saw the member's node's first run at its start, and sees
    // its third at its next beat; the second, that held the member's link, it never sees.
    DoomedNode owner(cluster, JsonValue::MakeObject({{"beatMs", 6000}, {"lapseMs", 30000}}));
    const auto firstBeat = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    member.Restart();
    Login maker;
    Login joiner;
    auto a = LinkTo(owner.port, "between-beats", &maker);
    auto b = LinkTo(member.port, "between-beats", &joiner);
    BeginDuel(*store, *a, *b, maker, joiner);
    if (HasFatalFailure())
        return;
    member.Restart();
    // Where a slow build took as long as a beat, the room's node may have seen the second run: the case is not made.
    if (std::chrono::steady_clock::now() - firstBeat > std::chrono::seconds(5))
        GTEST_SKIP() << "the member's node's second run outlived a beat of the room's node";

    a->Expect("playerLeft", std::chrono::seconds(12));
    EXPECT_TRUE(NothingCost(*store, maker, joiner)) << "a duel that neither player left cost a rank";
}

TEST(Nodes, ForgedRelayedMessagesAreDroppedAndTheRoomPlaysOn) {
    const Cluster cluster;
    const auto a = LinkTo(cluster.nodes[0], "forged");
    const auto b = LinkTo(cluster.nodes[1], "forged");
    Meet(*a, *b, 3);
    const auto nameOf = [&](int node) {
        return Cluster::Line(cluster.folder / ("node" + std::to_string(node)) / "data" / "server-name");
    };
    const auto drops = [&](int node) {
        std::ifstream log(cluster.folder / ("node" + std::to_string(node)) / "log");
        int count = 0;
        for (std::string line; std::getline(log, line);)
            count += line.find("dropped a relayed message") != std::string::npos ? 1 : 0;
        return count;
    };
    const std::array<int, 2> before{drops(1), drops(2)};

    boost::asio::io_context io;
    auto work = boost::asio::make_work_guard(io);
    std::thread runner([&] { io.run(); });
    {
        Server::Redis redis(io.get_executor(), {.address = Cluster::Line(cluster.folder / "redis-address")});
        const std::string event =
            JsonValue::MakeObject({{"op", "raiseEvent"}, {"code", 7}, {"content", "forged"}}).Dump();
        const auto header = [](const std::string& op, const std::string& from, std::int64_t conn) {
            return JsonValue::MakeObject({{"op", op}, {"from", from}, {"run", "0000"}, {"conn", conn}}).Dump() + "\n";
        };
        for (std::int64_t conn = 1; conn <= 40; ++conn) {
            // To the room's owner, as the joiner's node for a link it does not hold in that run; and to the joiner's
            // node, as the owner for a link that it never asked.
            redis.Call({"PUBLISH", "ulvaro:relay:" + nameOf(1), header("frame-in", nameOf(2), conn) + event});
            redis.Call({"PUBLISH", "ulvaro:relay:" + nameOf(2),
                        header("frame", nameOf(1), conn) + R"({"ev":"event","code":7,"sender":1,"content":"x"})"});
        }
        redis.Call({"PUBLISH", "ulvaro:relay:" + nameOf(1), "no header"});
        redis.Call({"PUBLISH", "ulvaro:relay:" + nameOf(2), "{\"op\":\"frame\"}\nx"});
    }
    work.reset();
    runner.join();

    // Nothing forged came through: the next event each hears is the other's.
    Sync(*a, *b, "genuine");
    Sync(*b, *a, "genuine too");
    EXPECT_GE(drops(1), before[0] + 41);
    EXPECT_GE(drops(2), before[1] + 41);
}

TEST(Nodes, MeasuresARelayedEventsAddedLatency) {
    const Cluster cluster;
    constexpr int kSamples = 90;
    const auto timings = [&](unsigned short first, unsigned short second, const std::string& build) {
        const auto a = LinkTo(first, build);
        const auto b = LinkTo(second, build);
        Meet(*a, *b, 3);
        std::vector<double> micros;
        const std::string event =
            JsonValue::MakeObject({{"op", "raiseEvent"}, {"code", 7}, {"content", "tick"}}).Dump();
        // Within the burst of events that a link may raise at once.
        for (int each = 0; each < kSamples; ++each) {
            const auto sent = std::chrono::steady_clock::now();
            a->SendText(event);
            if (!b->Next())
                break;
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sent).count());
        }
        EXPECT_EQ(micros.size(), static_cast<std::size_t>(kSamples));
        std::ranges::sort(micros);
        return micros;
    };
    const std::vector<double> here = timings(cluster.nodes[0], cluster.nodes[0], "latency-here");
    const std::vector<double> across = timings(cluster.nodes[0], cluster.nodes[1], "latency-across");
    if (here.empty() || across.empty())
        return;
    const auto at = [](const std::vector<double>& sorted, double share) {
        return sorted[static_cast<std::size_t>(share * static_cast<double>(sorted.size() - 1))];
    };
    std::printf("An event to a member on the same node: median %.0f us, p99 %.0f us\n", at(here, 0.5), at(here, 0.99));
    std::printf("An event relayed to a member on another node: median %.0f us, p99 %.0f us (added: median %.0f us)\n",
                at(across, 0.5), at(across, 0.99), at(across, 0.5) - at(here, 0.5));
}

TEST(Nodes, ANodeThatDrainsWaitsForItsLinksDuelsOnOtherNodesAsLongAsTheyRunAndNoLonger) {
    const Cluster cluster;
    const auto store = SharedStore(cluster);
    const std::string settings = (cluster.folder / "settings.json").string();
    struct Case {
        std::string name;
        bool played;
        std::vector<std::string> options;
    };
    // A duel that ended, whose players stay in their room as games that show the result do, holds no drain; one that
    // still runs when the drain runs out has no contest, on the room's node too.
    for (const Case& each : {Case{"ended", true, {"--config", settings}},
                             Case{"running", false, {"--config", settings, "--drain-seconds", "1"}}}) {
        SCOPED_TRACE(each.name);
        ExtraNode node(cluster, cluster.folder / ("drains-" + each.name + "-" + NewDeviceId().substr(0, 8)),
                       each.options);
        Login maker;
        Login joiner;
        const auto a = LinkTo(cluster.nodes[0], "drain-" + each.name, &maker);
        const auto b = LinkTo(node.port, "drain-" + each.name, &joiner);
        GiveRank(*store, maker.player, 1000);
        GiveRank(*store, joiner.player, 1000);
        Meet(*a, *b);
        Act(*a, *b, "SlotPopulateAction", Opening({0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1}));
        ASSERT_TRUE(StandingBecomes(*store, maker.player, [](const auto& now) { return now.rank < 1000; }));
        if (each.played) {
            Act(*a, *b, "RemoteMoveAction", MoveOf(0));
            Act(*b, *a, "RemoteMoveAction", MoveOf(5));
            Act(*b, *a, "RemoteGameOverRankAction", JsonValue::MakeObject({{"r", 3}}));
            ASSERT_TRUE(StandingBecomes(*store, joiner.player, [](const auto& now) { return now.wins == 1; }));
        }
        const Server::Standing maker0 = StandingOf(*store, maker.player);
        const Server::Standing joiner0 = StandingOf(*store, joiner.player);
        // The room's node tells the joiner's whether the duel runs on the channel that carries its frames, so once
        // this frame is through, the joiner's node has heard the news: a node that drains before it has would rightly
        // give a duel it thinks runs its grace.
        Sync(*a, *b, "news heard");

        ASSERT_EQ(kill(node.pid, SIGTERM), 0);
        // Out of its balancer's rotation first, then gone: the drain's whole limit is five minutes, so the other
        // player hears of the leave soon only if the drain waited for no duel that does not run. It reads on
        // meanwhile, so that its link answers the pings of its node. The node then owes Redis and its clients a few
        // seconds at most.
        a->Expect("playerLeft", std::chrono::seconds(8));
        EXPECT_TRUE(node.EndedWithin(std::chrono::seconds(10))) << "the node stayed once its links were gone";
        if (each.played) {
            EXPECT_EQ(StandingOf(*store, maker.player), maker0);
            EXPECT_EQ(StandingOf(*store, joiner.player), joiner0);
        } else {
            for (const std::string& player : {maker.player, joiner.player}) {
                EXPECT_TRUE(StandingBecomes(*store, player, [](const auto& now) {
                    return now.rank == 1000 && now.wins == 0 && now.losses == 0;
                })) << "the duel that the stop cut cost a rank";
            }
        }
    }
}

TEST(Nodes, ABotDuelFollowsASearchThatWaitedOnAnotherNodeOnce) {
    const Cluster cluster;
    Login login;
    const auto link = LinkTo(cluster.nodes[0], "bot-after-search", &login);
    const std::string source = NewSource();
    const auto ticket = [&](unsigned short port) {
        return Ask(port, source, "POST", "/backend/v1/duels/bot/ticket",
                   JsonValue::MakeObject({{"gameId", "BotGame"}}).Dump(), login.token)
            .status;
    };
    // No search yet: no node gives a ticket.
    EXPECT_EQ(ticket(cluster.nodes[1]), 409);
    // The search waited on one node, and nobody came; the game asks for a bot through another, as HAProxy may send it.
    link->Search("", 0);
    link->Expect("createdRoom");
    link->Expect("joinedRoom");
    link->Send(JsonValue::MakeObject({{"op", "leave"}}));
    link->Expect("leftRoom");
    EXPECT_EQ(ticket(cluster.nodes[1]), 200);
    // Once: the search is used up on every node.
    for (const unsigned short port : cluster.nodes)
        EXPECT_EQ(ticket(port), 409) << port;
}

namespace {

/// A player's writes and reads of the lobby through one node's database.
struct LobbyWriter {
    /// Signed in on the database with `deviceKey`, as that device of the player's.
    LobbyWriter(unsigned short port, const Login& login, std::string deviceKey = NewDeviceId())
        : device(std::move(deviceKey)), tree(port, device, login.token) {}

    /// The write's answer: "ok", or the error's code.
    std::string Set(const std::string& path, JsonValue value) {
        if (value.IsNull())
            tree.link.Send(JsonValue::MakeObject({{"op", "remove"}, {"id", ++ids}, {"path", path}}));
        else
            tree.link.Send(
                JsonValue::MakeObject({{"op", "set"}, {"id", ++ids}, {"path", path}, {"value", std::move(value)}}));
        const std::optional<JsonValue> answer = tree.Answer(ids);
        if (!answer)
            return "no answer";
        if (KindOf(*answer) == "ok")
            return "ok";
        const JsonValue* code = answer->Find("code");
        return KindOf(*answer) + " " + (code ? code->Dump() : answer->Dump());
    }
    /// Whether the node's tree comes to hold `value` at `path` within two seconds.
    bool Holds(const std::string& path, const JsonValue& value) {
        for (int tries = 0; tries < 100; ++tries) {
            tree.link.Send(JsonValue::MakeObject({{"op", "get"}, {"id", ++ids}, {"path", path}}));
            const std::optional<JsonValue> answer = tree.Answer(ids);
            if (answer && answer->Find("value") && *answer->Find("value") == value)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    std::string device;
    TreeLink tree;
    std::int64_t ids = 0;
};

/// The lobby's room that `waiter` made and `host` came into, through their own nodes, as every node in `ports` holds
/// it: its path.
std::string LobbyRoomOfTwo(LobbyWriter& waiter, LobbyWriter& host, const std::vector<unsigned short>& ports) {
    std::string room = "lobby/rooms/Room" + NewDeviceId().substr(0, 10);
    EXPECT_EQ(
        waiter.Set(room,
                   JsonValue::MakeObject(
                       {{"gI", ""}, {"s", 0}, {"lt", 2}, {"wP", JsonValue::MakeObject({{waiter.tree.uid, true}})}})),
        "ok");
    EXPECT_TRUE(host.Holds(room + "/lt", JsonValue(2)));
    EXPECT_EQ(host.Set(room + "/wP/" + host.tree.uid, true), "ok");
    for (const unsigned short port : ports) {
        LobbyWriter reader(port, LogIn(port, NewSource(), NewDeviceId()));
        EXPECT_TRUE(reader.Holds(room + "/wP/" + host.tree.uid, JsonValue(true))) << "node " << port;
    }
    return room;
}

/// A lobby's room that a waiter made through the second node and a host came into through the third, as every node
/// holds it; the host's game links go to the first.
struct LobbyOfTwo {
    explicit LobbyOfTwo(const Cluster& cluster)
        : waiter(LogIn(cluster.nodes[1], NewSource(), NewDeviceId())),
          host(LogIn(cluster.nodes[0], NewSource(), NewDeviceId())),
          waiterTree(cluster.nodes[1], waiter),
          hostTree(cluster.nodes[2], host),
          room(LobbyRoomOfTwo(waiterTree, hostTree, cluster.nodes)) {}

    Login waiter;
    Login host;
    LobbyWriter waiterTree;
    LobbyWriter hostTree;
    std::string room;
};

/// The open rooms of a game id that the nodes list, as their searches read them.
std::int64_t ListedRoomsOf(const Cluster& cluster, const std::string& build, const std::string& game) {
    boost::asio::io_context io;
    auto work = boost::asio::make_work_guard(io);
    std::thread runner([&] { io.run(); });
    std::int64_t count = 0;
    {
        Server::Redis redis(io.get_executor(), {.address = Cluster::Line(cluster.folder / "redis-address")});
        const Server::RedisReply reply =
            redis.Call({"ZCARD", "ulvaro:game:" + std::to_string(build.size()) + ":" + build + ":" + game});
        count = reply.kind == Server::RedisReply::Kind::Integer ? reply.integer : -1;
    }
    work.reset();
    runner.join();
    return count;
}

}  // namespace

TEST(Nodes, AGameIdThatTwoAccountsMadeOnTwoNodesIsNoRoomToJoinByItsIdAlone) {
    // As on one server: undeclared, the id alone must tell one room, and with two makers it tells none.
    const Cluster cluster;
    const std::string build = RoomClient::TestBuild() + "-two-makers";
    const std::string game = "g-" + NewDeviceId().substr(0, 12);
    const auto first = LinkTo(cluster.nodes[0], "two-makers");
    const auto second = LinkTo(cluster.nodes[1], "two-makers");
    for (RoomClient* maker : {first.get(), second.get()}) {
        maker->Send(MakeGame(game));
        maker->Expect("createdRoom");
        maker->Expect("joinedRoom");
    }
    for (int tries = 0; tries < 100 && ListedRoomsOf(cluster, build, game) < 2; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(ListedRoomsOf(cluster, build, game), 2);
    // From a third node, and from each maker's node, whose own room is one of the two.
    for (const unsigned short port : cluster.nodes) {
        const auto joiner = LinkTo(port, "two-makers");
        joiner->Send(JoinGame(game));
        const JsonValue answer = joiner->Expect("joinRandomFailed");
        EXPECT_EQ(answer.Find("code") ? answer.Find("code")->AsInt() : 0, Wire::Realtime::Code::kNoMatchFound)
            << port << ": " << answer.Dump();
    }
    // Once one of them is gone, the id tells one room again: the first maker's, which nobody came into before.
    second->Close();
    for (int tries = 0; tries < 100 && ListedRoomsOf(cluster, build, game) > 1; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto late = LinkTo(cluster.nodes[2], "two-makers");
    const JsonValue joined = JoinWhenListed(*late, game);
    EXPECT_EQ(KindOf(joined), "joinedRoom") << joined.Dump();
    EXPECT_EQ(joined.Find("room") ? joined.Find("room")->Find("players")->AsArray().size() : 0U, 2U) << joined.Dump();
    first->Expect("playerEntered");
}

TEST(Nodes, ADeclarationThatNoNodeHasHeardYetStillKeepsAStrangerOutOfTheGame) {
    // The store keeps the lobby's declaration of the game, and no node has heard of it yet, as where its news was
    // lost on the way: a stranger who read the id from the store comes before the nodes' next look.
    const Cluster cluster;
    const std::string build = RoomClient::TestBuild() + "-unheard";
    const LobbyOfTwo lobby(cluster);

    const std::string game = "Game" + NewDeviceId().substr(0, 12);
    RoomClient hostLink(cluster.nodes[0], RoomClient::As{lobby.host.token}, build);
    hostLink.Send(MakeGame(game));
    hostLink.Expect("createdRoom");
    hostLink.Expect("joinedRoom");
    std::vector<std::unique_ptr<RoomClient>> strangers;
    for (const unsigned short port : {cluster.nodes[1], cluster.nodes[0]})
        strangers.push_back(LinkTo(port, "unheard"));
    RoomClient guestLink(cluster.nodes[2], RoomClient::As{lobby.waiter.token}, build);

    const auto store = SharedStore(cluster);
    const Server::DatabaseChange declared{.path = Wire::Database::ReadPath(lobby.room + "/gI"),
                                          .value = JsonValue(game),
                                          .uid = lobby.hostTree.tree.uid,
                                          .player = lobby.host.player,
                                          .after = 0};
    store->Transact([&](Server::Sql& sql) { Server::DatabaseService::KeepNext(sql, declared); });
    for (const auto& stranger : strangers) {
        stranger->Send(JoinGame(game));
        const JsonValue refused = stranger->Expect("joinRandomFailed");
        EXPECT_EQ(refused.Find("code") ? refused.Find("code")->AsInt() : 0, Wire::Realtime::Code::kNoMatchFound)
            << refused.Dump();
    }
    guestLink.Send(JoinGame(game));
    guestLink.Expect("joinedRoom");
    hostLink.Expect("playerEntered");
    Sync(guestLink, hostLink, "hello");
}

TEST(Nodes, ANodeStartedAfterPlayersCameIntoALobbyRoomKnowsTheirAccounts) {
    // The lobby's room was made, filled and confirmed before the node started, and the host has left it to make the
    // game; the maker's listing of the room and the host's declaration go through that node, where neither wrote.
    const Cluster cluster;
    const std::string build = RoomClient::TestBuild() + "-late-node";
    LobbyOfTwo lobby(cluster);
    const Login& waiter = lobby.waiter;
    const Login& host = lobby.host;
    LobbyWriter& waiterTree = lobby.waiterTree;
    LobbyWriter& hostTree = lobby.hostTree;
    const std::string& lobbyRoom = lobby.room;
    const std::string roomId = lobbyRoom.substr(lobbyRoom.rfind('/') + 1);
    EXPECT_EQ(hostTree.Set(lobbyRoom + "/wP",
                           JsonValue::MakeObject({{waiterTree.tree.uid, false}, {hostTree.tree.uid, false}})),
              "ok");
    EXPECT_EQ(waiterTree.Set(lobbyRoom + "/wP/" + waiterTree.tree.uid, true), "ok");
    EXPECT_TRUE(hostTree.Holds(lobbyRoom + "/wP/" + waiterTree.tree.uid, JsonValue(true)));
    EXPECT_EQ(hostTree.Set(lobbyRoom + "/wP/" + hostTree.tree.uid, JsonValue()), "ok");

    const DoomedNode late(cluster);
    LobbyWriter waiterLate(late.port, waiter, waiterTree.device);
    EXPECT_EQ(waiterLate.Set("lobby/roomInfo/s0/" + roomId, JsonValue::MakeObject({{"lt", 2}})), "ok");
    LobbyWriter hostLate(late.port, host, hostTree.device);
    const std::string game = "Game" + NewDeviceId().substr(0, 12);
    RoomClient hostLink(late.port, RoomClient::As{host.token}, build);
    hostLink.Send(MakeGame(game));
    hostLink.Expect("createdRoom");
    hostLink.Expect("joinedRoom");
    EXPECT_EQ(hostLate.Set(lobbyRoom + "/gI", game), "ok");
    ASSERT_TRUE(waiterTree.Holds(lobbyRoom + "/gI", JsonValue(game)));

    // The invited player, whose links are on another node, joins the game on the late node.
    RoomClient guestLink(cluster.nodes[1], RoomClient::As{waiter.token}, build);
    EXPECT_EQ(KindOf(JoinWhenListed(guestLink, game)), "joinedRoom");
    hostLink.Expect("playerEntered");
    Sync(guestLink, hostLink, "hello");
}
