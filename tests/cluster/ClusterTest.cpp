#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <atomic>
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
#include "server/store/Database.h"
#include "support/ServerProcess.h"
#include "wire/Base64.h"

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

/// A loopback address that no other caller of these tests uses: each stands for a player somewhere else.
std::string NewSource() {
    static std::atomic<int> next = 0;
    static const int base = static_cast<int>(std::random_device{}() % 200);
    const int number = next++;
    return "127." + std::to_string(10 + base) + "." + std::to_string(number / 250) + "." +
           std::to_string(1 + number % 250);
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
                {"nodes", JsonValue::MakeObject({{"prefix", prefix}, {"beatMs", 100}, {"lapseMs", 600}})}})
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

    // A killed, its three lapse with its beat, and B takes three again.
    kill(a->pid, SIGKILL);
    a.reset();
    onA.clear();
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    for (int each = 0; each < 3; ++each) {
        onB.push_back(std::make_unique<HeldLink>(b.port, source));
        EXPECT_TRUE(onB.back()->Answers()) << each;
    }
    EXPECT_FALSE(HeldLink(b.port, source).Answers());
}

TEST(Nodes, AWebSocketPassesThroughHAProxyToANode) {
    // The room service's link through HAProxy: its handshake, the game's hello and the server's answer.
    const TestServer front;
    RoomClient link(front);
    EXPECT_FALSE(link.UserId().empty());
    link.Close();
}

}  // namespace
