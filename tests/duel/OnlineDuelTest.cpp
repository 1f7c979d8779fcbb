// Two game processes meet in a room of the server through a fault relay each, exchange actions, and see each other go.
//
// online-duel-tests                   runs every case against the server that ULVARO_TEST_SERVER names, and fails
//                                     with the case and the line where the two disagree
// online-duel-tests duels [CASE...]   plays whole duels between two ulvaro-drive processes, case by case, against
//                                     that server, or one of its own when none is named
// online-duel-tests soak N            plays N delayed duels against a server of its own, and watches its memory
// online-duel-tests server-fault kill|stop
//                                     puts two duels under way on a server of its own, then kills it or stops it
// online-duel-tests forged GROUP      plays duels of a game process against a scripted opponent that sends forged
//                                     input, against a server of its own: records, rules, syncs or flood
// online-duel-tests peer PORT N NAME  one game: logs in, meets the other in a room through PORT by the package's front
//                                     and a game of its own, sends N actions and checks the N it gets; then obeys
//                                     "leave" on its input and says what it sees

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DuelHarness.h"
#include "FaultRelay.h"
#include "ForgedPeer.h"
#include "GameProcess.h"
#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "net/RealtimeLink.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/Plexor.h"
#include "online/plexo/RemoteGame.h"

using Engine::JsonValue;
using namespace std::chrono_literals;

namespace {

/// A server of the harness's own, on a free port and a fresh folder, stopped by its id. Its duels may play on for
/// `drainSeconds` once it is told to stop.
class OwnServer {
public:
    explicit OwnServer(const std::string& program, int drainSeconds = 10)
        : folder("/tmp/ulvaro-duel-server-" + std::to_string(getpid())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        const std::string server = (std::filesystem::path(program).parent_path() / "ulvaro-server").string();
        pid = fork();
        if (pid == 0) {
            const std::string log = folder + "/server.log";
            if (!freopen(log.c_str(), "w", stderr) || !freopen(log.c_str(), "a", stdout))
                _exit(126);
            const std::string drain = std::to_string(drainSeconds);
            execl(server.c_str(), server.c_str(), "--listen", "127.0.0.1:0", "--port-file", (folder + "/port").c_str(),
                  "--data-dir", folder.c_str(), "--default-country", "DE", "--drain-seconds", drain.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int wait = 0; wait < 200 && Port() == 0; ++wait)
            std::this_thread::sleep_for(50ms);
        if (Port() == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            throw std::runtime_error("The server did not start");
        }
    }
    ~OwnServer() {
        if (!ended) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
        std::filesystem::remove_all(folder);
    }

    /// How the server ended, once it has within `time`: its exit status, or 128 and the signal that ended it.
    std::optional<int> Wait(std::chrono::milliseconds time) {
        const auto until = std::chrono::steady_clock::now() + time;
        do {
            int status = 0;
            if (!ended && waitpid(pid, &status, WNOHANG) == pid)
                ended = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            if (ended)
                return ended;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;

    unsigned short Port() const {
        std::ifstream file(folder + "/port");
        int port = 0;
        file >> port;
        return static_cast<unsigned short>(port);
    }
    int Pid() const { return pid; }
    std::string Log() const { return folder + "/server.log"; }

private:
    std::string folder;
    pid_t pid = -1;
    std::optional<int> ended;
};

unsigned short ServerPort() {
    const char* folder = std::getenv("ULVARO_TEST_SERVER");
    if (!folder)
        throw std::runtime_error("ULVARO_TEST_SERVER names no server folder; run through ctest");
    std::ifstream file(std::string(folder) + "/port");
    int port = 0;
    file >> port;
    return static_cast<unsigned short>(port);
}

// The game's side.

struct DuelRank final : Record<DuelRank> {
    static void Describe(Engine::TypeBuilder<DuelRank>& type) {
        type.Base<SelfSerializer>().Field("rank", &DuelRank::rank);
    }
    std::int64_t rank = 0;
};

/// The counted action: a record that the server's referee passes on at any point of a duel, its number in the
/// request.
using MoveAction = RemoteRematchRequestAction;

/// The record each player publishes in the room.
struct CountingPlayer final : PlayerInfo {
    static void Describe(Engine::TypeBuilder<CountingPlayer>& type) {
        type.Base<PlayerInfo>().Field("username", &CountingPlayer::username);
    }
    Engine::Value View() override { return Engine::Value::Of(*this); }
    std::string username;
};

/// A fresh player's token. A server busy with other tests may ask to be tried again.
std::string Login(const std::string& name) {
    namespace http = boost::beast::http;
    // The server wants at least 16 letters of a device key.
    const std::string device = "duel-device-" + name + "-" + std::to_string(std::random_device{}()) + "-key";
    for (int attempt = 0; attempt < 20; ++attempt) {
        boost::asio::io_context io;
        boost::beast::tcp_stream stream(io);
        stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), ServerPort()));
        http::request<http::string_body> request(http::verb::post, "/backend/v1/login", 11);
        request.set(http::field::host, "127.0.0.1");
        request.body() = JsonValue::MakeObject({{"deviceId", device}}).Dump();
        request.prepare_payload();
        http::write(stream, request);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(stream, buffer, response);
        if (response.result_int() == 200)
            return JsonValue::Parse(response.body()).Find("token")->AsText();
        std::cerr << name << ": the login was answered " << response.result_int() << ", trying again\n";
        std::this_thread::sleep_for(200ms);
    }
    throw std::runtime_error("The login failed");
}

void Say(const std::string& line) {
    std::cout << line << std::endl;
}

/// One side of a game of numbered moves: once both are in the room and past "Populate", each sends `count` moves in
/// order, and checks that the other's arrive in order, from the other player, and never its own.
class CountingGame final : public RemoteGame<CountingPlayer> {
public:
    CountingGame(int count, std::string name) : count(count), name(std::move(name)) {}

    void OnGameInitialized() override {
        for (const Player& player : Players()) {
            if (player->username != name)
                other = player;
        }
        if (!other) {
            Fail("no other player in the room");
            return;
        }
        Say("started, singular " + Singular()->username);
        Sync("Populate");
    }

    void OnPlayerDisconnected(const Player& player) override {
        if (player == other)
            Say("peer-left");
    }

    void Pump() {
        if (!sending || sent >= count)
            return;
        // Within the server's fifty a second.
        const auto due =
            static_cast<int>(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() * 40) +
            1;
        while (sent < std::min(due, count)) {
            MoveAction move;
            move.request = sent++;
            SendAction(move);
        }
        CheckExchanged();
    }

    void Fail(const std::string& why) {
        failed = true;
        Say("fault: " + why);
    }

    bool failed = false;

protected:
    void DeclareHandlers() override {
        Say("joined");
        OnAction<MoveAction>([this](const MoveAction& move, const Player& provider) {
            if (move.request != received || !provider || provider != other) {
                Fail("move " + std::to_string(received) + " came as " + std::to_string(move.request) + " from " +
                     (provider ? provider->username : std::string("nobody")));
                return;
            }
            ++received;
            CheckExchanged();
        });
        OnSync("Populate", [this] {
            Say("synced");
            sending = true;
            started = std::chrono::steady_clock::now();
        });
    }

private:
    void CheckExchanged() {
        if (!reported && sent == count && received == count) {
            reported = true;
            Say("exchanged " + std::to_string(count));
        }
    }

    int count;
    std::string name;
    Player other;
    bool sending = false;
    int sent = 0;
    int received = 0;
    bool reported = false;
    std::chrono::steady_clock::time_point started;
};

/// One game process: its own runtime, the package over a real link, and a counting game.
class Peer {
public:
    Peer(unsigned short port, int count, std::string name, std::string build)
        : port(port), name(std::move(name)), build(std::move(build)), game(count, this->name) {}

    int Run() {
        ActionTypes::Register<MoveAction>();
        const Engine::Log::Subscription log([this](Engine::Log::Level level, std::string_view line) {
            std::cerr << name << " " << Engine::Log::NameOf(level) << ": " << line << std::endl;
        });
        Engine::Runtime runtime(Engine::InstalledFolder() + "/assets");
        Engine::Provide<Engine::RealtimeService>(std::make_shared<Net::RealtimeLink>(
            "ws://127.0.0.1:" + std::to_string(port) + "/realtime/v1", [token = Login(name)] { return token; },
            Net::RealtimeLimits{.connectTimeout = 3000ms, .silence = 1000ms, .build = build}));
        PlexoManager::SetRealtimeAppId("ulvaro-duels");
        Plexor::Initialize().Then([this] { Search(); }).Catch([this](const std::string& why) { game.Fail(why); });
        const auto until = std::chrono::steady_clock::now() + 120s;
        while (!done && std::chrono::steady_clock::now() < until) {
            runtime.Step(Engine::Time::kFixedStep);
            game.Pump();
            ReadCommand();
            std::this_thread::sleep_for(2ms);
        }
        game.Leave();
        return game.failed ? EXIT_FAILURE : EXIT_SUCCESS;
    }

private:
    void Search() {
        CountingPlayer me;
        me.username = name;
        Plexor::Register(me);
        DuelRank rank;
        rank.rank = 100;
        auto selector = RoomInfoSelector::NumericInfo("rank");
        selector->Between(50, 150);
        Plexor::FindGame(*selector, rank, 2, 0, game);
    }

    void ReadCommand() {
        pollfd input{.fd = 0, .events = POLLIN, .revents = 0};
        if (poll(&input, 1, 0) <= 0)
            return;
        std::string line;
        if (!std::getline(std::cin, line) || line == "quit") {
            done = true;
        } else if (line == "leave") {
            game.Leave();
            Say("left");
        }
    }

    unsigned short port;
    std::string name;
    std::string build;
    CountingGame game;
    bool done = false;
};

// The harness's side.

enum class Ending { Leave, Cut, Stall };

bool RunCase(const std::string& self, const std::string& name, int count, std::chrono::milliseconds delay,
             std::chrono::milliseconds jitter, Ending ending) {
    std::cout << name << std::endl;
    FaultRelay relayA(ServerPort());
    FaultRelay relayB(ServerPort());
    relayA.SetDelay(delay, jitter);
    relayB.SetDelay(delay, jitter);
    const std::string build = "duel-" + std::to_string(std::random_device{}());
    const std::string n = std::to_string(count);
    Game a(self, {"peer", std::to_string(relayA.Port()), n, "A", build}, {}, true);
    if (!a.WaitFor("A", "joined", 10s))
        return false;
    Game b(self, {"peer", std::to_string(relayB.Port()), n, "B", build}, {}, true);
    const auto exchange = std::chrono::milliseconds(count * 40 + 20'000);
    if (!b.WaitFor("B", "joined", 10s) || !a.WaitFor("A", "exchanged", exchange) || !b.WaitFor("B", "exchanged", 10s)) {
        return false;
    }
    const auto noticed = std::chrono::steady_clock::now();
    switch (ending) {
        case Ending::Leave:
            b.Tell("leave");
            if (!b.WaitFor("B", "left", 3s) || !a.WaitFor("A", "peer-left", 3s))
                return false;
            break;
        case Ending::Cut:
            relayB.Cut();
            if (!a.WaitFor("A", "peer-left", 2s))
                return false;
            break;
        case Ending::Stall:
            relayB.Stall(true);
            // The server's silence in the tests is a second.
            if (!a.WaitFor("A", "peer-left", 3s))
                return false;
            break;
    }
    std::cout
        << "  the other saw it after "
        << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - noticed).count()
        << " ms" << std::endl;
    return true;
}

}  // namespace

int main(int argc, char** argv) try {
    signal(SIGPIPE, SIG_IGN);
    if (argc == 6 && std::string(argv[1]) == "peer")
        return Peer(static_cast<unsigned short>(std::stoi(argv[2])), std::stoi(argv[3]), argv[4], argv[5]).Run();
    const std::string self = "/proc/self/exe";
    char path[4096];
    const ssize_t size = readlink(self.c_str(), path, sizeof path - 1);
    if (size <= 0)
        throw std::runtime_error("Cannot find this program");
    const std::string program(path, static_cast<std::size_t>(size));
    if (argc >= 2 && std::string(argv[1]) == "duels") {
        const std::vector<std::string> only(argv + 2, argv + argc);
        std::optional<OwnServer> own;
        if (!std::getenv("ULVARO_TEST_SERVER"))
            own.emplace(program);
        const bool passed = RunDuelCases(program, own ? own->Port() : ServerPort(), only);
        std::cout << (passed ? "passed" : "FAILED") << std::endl;
        return passed ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (argc == 3 && std::string(argv[1]) == "forged") {
        const OwnServer own(program);
        const bool passed = RunForgedCases(program, own.Port(), own.Pid(), own.Log(), argv[2]);
        std::cout << (passed ? "passed" : "FAILED") << std::endl;
        return passed ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (argc == 3 && std::string(argv[1]) == "server-fault") {
        const bool killed = std::string(argv[2]) == "kill";
        const bool drains = std::string(argv[2]) == "drain";
        OwnServer own(program, killed ? 10 : drains ? 120 : 3);
        const bool passed = RunServerFault(
            program, own.Port(), own.Pid(), own.Log(), killed,
            [&own](std::chrono::milliseconds time) { return own.Wait(time); }, drains);
        std::cout << (passed ? "passed" : "FAILED") << std::endl;
        return passed ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    if (argc == 3 && std::string(argv[1]) == "soak") {
        const OwnServer own(program);
        const bool passed = RunDuelSoak(program, own.Port(), own.Pid(), std::stoi(argv[2]));
        std::cout << (passed ? "passed" : "FAILED") << std::endl;
        return passed ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    const bool passed = RunCase(program, "a thousand actions each way, delayed and jittered, then a leave", 1000, 30ms,
                                20ms, Ending::Leave) &&
                        RunCase(program, "a cut link", 40, 0ms, 0ms, Ending::Cut) &&
                        RunCase(program, "a stalled link", 40, 10ms, 0ms, Ending::Stall);
    std::cout << (passed ? "passed" : "FAILED") << std::endl;
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
} catch (const std::exception& failure) {
    std::cerr << "online-duel-tests: " << failure.what() << std::endl;
    return EXIT_FAILURE;
}
