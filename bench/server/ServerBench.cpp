// ulvaro-server-bench: loads a fresh ulvaro-server on one core of this machine with logins and writes of user data, and
// the same load on a bare HTTP echo server on one core, and prints both side by side. Then it fills the room service
// with duels, two players to a room, relays duel-like traffic among them, and does the same over a bare WebSocket echo
// on one core. Loopback only, and bounded.
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <ios>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "LeaderboardBench.h"
#include "engine/storage/JsonValue.h"
#include "server/Admin.h"
#include "server/http/Sessions.h"

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace {

/// The players whose places the HTTP part's board replies give, the most clients it runs, where the store has as many.
constexpr std::int64_t kBoardCallers = 512;

struct Settings {
    std::string serverProgram;
    double seconds = 5;
    int connections = 32;
    std::int64_t players = 10'000;
    int core = 0;
    int rooms = 5000;
    /// Events that each player raises a second: a duel's moves, powerups and barriers.
    double eventsPerSecond = 1;
    /// The share of the players that raise events in the nodes' relay bench while the other duels stand idle.
    double relayShare = 0.1;
    /// Events that each player raises a second when the nodes' relay bench floods them.
    double floodPerSecond = 20;
    /// Listeners held by the realtime database, a hundred of them on the path that is written.
    int listeners = 10'000;
    /// Made-up players on the boards that the server's leaderboard queries read.
    std::int64_t boardPlayers = 100'000;
};

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

/// Runs a program pinned to the cores given, and gives its process id. A quiet one's errors are not shown. The program
/// is killed when the bench ends however it ends, so that a bench that fails leaves no server holding its output open.
/// The bench starts every program from its main thread, whose end is the process's.
pid_t StartPinned(std::vector<std::string> arguments, const std::vector<int>& cores, bool quiet = true) {
    const pid_t bench = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != bench)
            _exit(127);
        cpu_set_t set;
        CPU_ZERO(&set);
        for (const int core : cores)
            CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
        // A bench started in the background of a shell ignores interrupts, and a child would inherit that: HAProxy,
        // which sets no handler of its own, would then never end at the bench's SIGINT.
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        std::vector<char*> argv;
        argv.reserve(arguments.size() + 1);
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (quiet)
            freopen("/dev/null", "w", stderr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

pid_t StartPinned(std::vector<std::string> arguments, int core, bool quiet = true) {
    return StartPinned(std::move(arguments), std::vector<int>{core}, quiet);
}

long ResidentKilobytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:"))
            return std::stol(line.substr(6));
    }
    return 0;
}

/// The whole of a file under /proc, or nothing where its process ended meanwhile: a read of the file of a process
/// that has gone fails, and the stream's buffer throws for it.
std::string ProcText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string text;
    try {
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return {};
    }
    return text;
}

/// Processor seconds that a process or thread has used, from its stat file under /proc.
double StatSeconds(const std::string& path) {
    const std::string text = ProcText(path);
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// Processor seconds that a process has used.
double ProcessorSeconds(pid_t pid) {
    return StatSeconds("/proc/" + std::to_string(pid) + "/stat");
}

/// Processor seconds that a thread of this process has used.
double ThreadSeconds(pid_t thread) {
    return StatSeconds("/proc/self/task/" + std::to_string(thread) + "/stat");
}

/// Waits, at most two minutes, until a server has done what it does at its start (its check of the boards' counts
/// reads every row) and its core is quiet, so that the loads find it as a player would after the start.
void WaitForQuiet(pid_t pid) {
    constexpr double kQuietShare = 0.05;
    constexpr auto kSpan = std::chrono::milliseconds(500);
    const auto until = Clock::now() + std::chrono::minutes(2);
    while (Clock::now() < until) {
        const double before = ProcessorSeconds(pid);
        std::this_thread::sleep_for(kSpan);
        if (ProcessorSeconds(pid) - before < kQuietShare * std::chrono::duration<double>(kSpan).count())
            return;
    }
}

unsigned short WaitForPort(const std::filesystem::path& file) {
    for (int tries = 0; tries < 600; ++tries) {
        if (const std::string port = FirstLine(file); !port.empty())
            return static_cast<unsigned short>(std::stoi(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("The server did not start");
}

/// A server of the bench's own, pinned to `core`, on the store that `database` names (its own SQLite in `data` where it
/// names none), started and quiet.
struct StartedServer {
    pid_t pid;
    unsigned short port;
};

StartedServer StartServer(const Settings& settings, int core, const std::filesystem::path& portFile,
                          const std::string& data, const std::string& config, const std::string& database) {
    std::vector<std::string> arguments{
        settings.serverProgram, "--listen", "127.0.0.1:0", "--port-file", portFile.string(),
        "--data-dir",           data,       "--config",    config};
    if (!database.empty())
        arguments.insert(arguments.end(), {"--database", database});
    // The port of a round before is not this server's.
    std::filesystem::remove(portFile);
    const pid_t pid = StartPinned(arguments, core);
    const unsigned short port = WaitForPort(portFile);
    WaitForQuiet(pid);
    return {.pid = pid, .port = port};
}

/// One keep-alive connection that posts and reads the answer.
class Connection {
public:
    explicit Connection(unsigned short port) : stream(io) {
        stream.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    }

    std::pair<int, std::string> Post(const std::string& path, const std::string& body, const std::string& token = "") {
        return Send(http::verb::post, path, body, token);
    }

    std::pair<int, std::string> Get(const std::string& path, const std::string& token) {
        return Send(http::verb::get, path, "", token);
    }

private:
    std::pair<int, std::string> Send(http::verb verb, const std::string& path, const std::string& body,
                                     const std::string& token) {
        http::request<http::string_body> request(verb, path, 11);
        request.set(http::field::host, "127.0.0.1");
        if (!token.empty())
            request.set(http::field::authorization, "Bearer " + token);
        request.body() = body;
        request.prepare_payload();
        http::write(stream, request);
        http::response<http::string_body> response;
        buffer.clear();
        http::read(stream, buffer, response);
        return {response.result_int(), std::move(response.body())};
    }

    boost::asio::io_context io;
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
};

struct Figures {
    std::int64_t requests = 0;
    std::int64_t failures = 0;
    double seconds = 0;
    std::vector<double> latencies;

    double Percentile(double p) const {
        if (latencies.empty())
            return 0;
        return latencies[static_cast<std::size_t>(p * static_cast<double>(latencies.size() - 1))];
    }
};

/// Runs `work` on every connection for the time set, and gathers the times of its requests.
Figures Load(const Settings& settings, unsigned short port,
             const std::function<std::function<bool()>(Connection&, int)>& prepare) {
    std::vector<std::vector<double>> times(static_cast<std::size_t>(settings.connections));
    std::atomic<std::int64_t> failures = 0;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<std::size_t>(settings.connections));
    const auto until = Clock::now() + std::chrono::duration<double>(settings.seconds);
    const auto start = Clock::now();
    for (int c = 0; c < settings.connections; ++c) {
        threads.emplace_back([&, c] {
            Connection connection(port);
            const std::function<bool()> request = prepare(connection, c);
            while (Clock::now() < until) {
                const auto sent = Clock::now();
                if (!request())
                    ++failures;
                times[static_cast<std::size_t>(c)].push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    Figures figures{.seconds = std::chrono::duration<double>(Clock::now() - start).count()};
    for (const auto& each : times)
        figures.latencies.insert(figures.latencies.end(), each.begin(), each.end());
    std::ranges::sort(figures.latencies);
    figures.requests = static_cast<std::int64_t>(figures.latencies.size());
    figures.failures = failures;
    return figures;
}

/// The machine's load over the last minute, as the kernel counts it, which the figures beside it were taken under.
std::string MachineLoad() {
    std::ifstream file("/proc/loadavg");
    std::string load;
    file >> load;
    return load.empty() ? "?" : load;
}

/// `storeBusy`, where given, is the processor time of the store's own processes in the same load.
void Print(const std::string& what, const Figures& figures, double busy, std::optional<double> storeBusy = {}) {
    std::cout << std::left << std::setw(34) << what << std::right << std::fixed << std::setprecision(0) << std::setw(9)
              << static_cast<double>(figures.requests) / figures.seconds << " /s" << std::setprecision(2) << "   p50 "
              << std::setw(6) << figures.Percentile(0.5) << " ms   p99 " << std::setw(6) << figures.Percentile(0.99)
              << " ms   core busy " << std::setprecision(0) << std::setw(3) << 100 * busy / figures.seconds
              << "%   failed " << figures.failures;
    if (storeBusy)
        std::cout << "   PostgreSQL " << std::setprecision(0) << 100 * *storeBusy / figures.seconds << "% of a core";
    std::cout << "   load " << MachineLoad() << '\n';
}

/// The server's figures as a share of the bare echo's under the same load: its rate, and how many times the echo's
/// latency it takes.
void PrintRatio(const std::string& what, const Figures& server, const Figures& echo) {
    const auto rate = [](const Figures& f) { return static_cast<double>(f.requests) / f.seconds; };
    const auto times = [](double a, double b) { return b > 0 ? a / b : 0; };
    std::cout << "  " << std::left << std::setw(32) << what << std::right << std::fixed << std::setprecision(3)
              << " rate " << times(rate(server), rate(echo)) << " of the echo's" << std::setprecision(1) << "   p50 x"
              << times(server.Percentile(0.5), echo.Percentile(0.5)) << "   p99 x"
              << times(server.Percentile(0.99), echo.Percentile(0.99)) << '\n';
}

std::string LoginBody(std::int64_t index) {
    return Engine::JsonValue::MakeObject({{"deviceId", Server::SeededDeviceKey(index)}, {"createAccount", false}})
        .Dump();
}

/// The token of a login's reply; throws for a reply without one, such as the store's refusal, so that the bench ends
/// its servers and says so.
std::string Token(const std::string& reply) {
    const Engine::JsonValue answer = Engine::JsonValue::Parse(reply);
    const Engine::JsonValue* token = answer.Find("token");
    if (token == nullptr || !token->IsText())
        throw std::runtime_error("A login was answered without a token: " + reply.substr(0, 200));
    return token->AsText();
}

/// The bare floor: answers every request with its own body, on one thread.
int Echo(const std::string& portFile) {
    boost::asio::io_context io(1);
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    std::ofstream(portFile) << acceptor.local_endpoint().port() << '\n';
    std::function<void()> accept = [&] {
        acceptor.async_accept([&](beast::error_code error, tcp::socket socket) {
            if (!error) {
                struct Session : std::enable_shared_from_this<Session> {
                    explicit Session(tcp::socket socket) : stream(std::move(socket)) {}
                    void Read() {
                        request = {};
                        http::async_read(stream, buffer, request,
                                         [self = shared_from_this()](beast::error_code e, std::size_t) {
                                             if (e)
                                                 return;
                                             self->response = {http::status::ok, 11};
                                             self->response.body() = self->request.body();
                                             self->response.prepare_payload();
                                             http::async_write(self->stream, self->response,
                                                               [self](beast::error_code e2, std::size_t) {
                                                                   if (!e2)
                                                                       self->Read();
                                                               });
                                         });
                    }
                    beast::tcp_stream stream;
                    beast::flat_buffer buffer;
                    http::request<http::string_body> request;
                    http::response<http::string_body> response;
                };
                std::make_shared<Session>(std::move(socket))->Read();
            }
            accept();
        });
    };
    accept();
    io.run();
    return 0;
}

namespace websocket = beast::websocket;

/// The players of the room bench, all on one thread of the bench: each a WebSocket that sends at its pace and notes
/// how long the other player's events took to arrive.
class RoomLoad {
public:
    struct Player : std::enable_shared_from_this<Player> {
        Player(RoomLoad& load, int index) : load(load), index(index), ws(load.io) {
            // The bench sends only its own frames, on loopback: their masks need no strong generator, and the quick one
            // keeps what the clients cost low.
            ws.secure_prng(false);
        }

        void Open(unsigned short port, const std::string& path, const std::string& token,
                  const std::function<void()>& opened) {
            beast::get_lowest_layer(ws).async_connect(
                tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port),
                [self = shared_from_this(), path, token, opened](beast::error_code error) {
                    if (error)
                        return self->load.Fail("connect", error.message());
                    self->ws.set_option(websocket::stream_base::decorator([token](websocket::request_type& request) {
                        if (!token.empty())
                            request.set(http::field::authorization, "Bearer " + token);
                    }));
                    self->ws.async_handshake("127.0.0.1", path, [self, opened](beast::error_code failed) {
                        if (failed)
                            return self->load.Fail("handshake", failed.message());
                        self->ws.text(true);
                        self->Read();
                        opened();
                    });
                });
        }

        void Send(std::string text) {
            queue.push_back(std::move(text));
            if (!writing)
                Write();
        }

        void Write() {
            writing = true;
            ws.async_write(boost::asio::buffer(queue.front()),
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               self->writing = false;
                               if (error)
                                   return self->load.Fail("write");
                               self->queue.pop_front();
                               if (!self->queue.empty())
                                   self->Write();
                           });
        }

        void Read() {
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error) {
                    if (!self->load.stopping)
                        self->load.Fail("read");
                    return;
                }
                self->load.Arrived(*self, beast::buffers_to_string(self->buffer.data()));
                self->buffer.consume(self->buffer.size());
                self->Read();
            });
        }

        RoomLoad& load;
        int index;
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
        std::deque<std::string> queue;
        bool writing = false;
        std::function<void(const Engine::JsonValue&)> expect;
        /// The room service's id of the link, which its duel's actions name.
        std::string userId;
    };

    void Fail(const char* what, const std::string& why = "") {
        ++failures;
        if (failures == 1)
            std::cerr << "room bench: a " << what << " failed" << (why.empty() ? "" : ": " + why) << '\n';
    }

    void Arrived(Player& player, const std::string& text) {
        const std::size_t at = text.find("\"t\":");
        if (at != std::string::npos) {
            const auto sent = std::stoll(text.substr(at + 4));
            const auto now = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
            if (measuring) {
                latencies.push_back(static_cast<double>(now.count() - sent) / 1000.0);
                ++arrivedWhileMeasuring;
            }
            // The other player of the duel sent it.
            if (const auto from = static_cast<std::size_t>(player.index ^ 1);
                from < inFlight.size() && inFlight[from] > 0)
                --inFlight[from];
            ++relayed;
            return;
        }
        if (player.expect)
            player.expect(Engine::JsonValue::Parse(text));
    }

    /// Opens a player's link to the room service for each token, on the port that `portOf` gives for its index, and
    /// waits until every link has its user id.
    void Connect(const std::vector<std::string>& tokens, const std::function<unsigned short(int)>& portOf) {
        int connected = 0;
        const int count = static_cast<int>(tokens.size());
        for (int i = 0; i < count; ++i) {
            auto player = std::make_shared<Player>(*this, i);
            players.push_back(player);
            player->expect = [&connected, player = player.get()](const Engine::JsonValue& message) {
                if (message.Find("ev")->AsText() == "connected") {
                    player->userId = message.Find("userId")->AsText();
                    ++connected;
                }
            };
            player->Open(portOf(i), "/realtime/v1", tokens[static_cast<std::size_t>(i)], [player] {
                player->Send(R"({"op":"connect","appId":"ulvaro-duels","appVersion":"1.0","region":"eu"})");
            });
            // Not all at once, so that the server's backlog holds.
            if (i % 200 == 199)
                RunUntil([&] { return connected > i - 100; }, std::chrono::seconds(30));
        }
        if (!RunUntil([&] { return connected == count; }, std::chrono::seconds(60)))
            throw std::runtime_error("Not every player connected to the room service");
    }

    /// Runs the context until `done` or the time passes.
    bool RunUntil(const std::function<bool()>& done, std::chrono::seconds wait) {
        const auto until = Clock::now() + wait;
        while (!done() && Clock::now() < until && failures == 0)
            io.run_for(std::chrono::milliseconds(10));
        return done();
    }

    /// Each player, or the first `senders`, raises events at the pace set, for the time set: a duel's powerup draw,
    /// which the server's referee reads whole and checks against the catalogue before it relays it. With a `window`, a
    /// player with that many events on their way sends its next only once one has arrived, and never sooner than the
    /// pace; `measured` is called as the time ends, before what is on its way arrives.
    void Traffic(double seconds, double perSecond, const std::string& op,
                 std::size_t senders = std::numeric_limits<std::size_t>::max(), int window = 0,
                 const std::function<void()>& measured = {}) {
        std::mt19937 random(5);
        std::vector<Clock::time_point> next(std::min(senders, players.size()));
        inFlight.assign(players.size(), 0);
        std::uniform_real_distribution<double> start(0, 1 / perSecond);
        for (auto& at : next)
            at = Clock::now() +
                 std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(start(random)));
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        const auto gap = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / perSecond));
        measuring = true;
        while (Clock::now() < until && failures == 0) {
            const auto now = Clock::now();
            for (std::size_t i = 0; i < next.size(); ++i) {
                if (next[i] > now || (window > 0 && inFlight[i] >= window))
                    continue;
                next[i] = window > 0 ? now + gap : next[i] + gap;
                ++inFlight[i];
                const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch());
                players[i]->Send(op +
                                 R"(,"content":{"aIT":"RemoteDrawPowerupAction","aI":{"p":["70","71","72"]},"p":")" +
                                 players[i]->userId + R"(","l":2,"r":{},"t":)" + std::to_string(micros.count()) + "}}");
                ++sent;
            }
            io.run_for(std::chrono::milliseconds(1));
        }
        measuring = false;
        if (measured)
            measured();
        // What is still on its way arrives.
        RunUntil([&] { return relayed >= sent; }, std::chrono::seconds(drainSeconds));
    }

    void Close() {
        stopping = true;
        for (auto& player : players) {
            beast::error_code ignored;
            beast::get_lowest_layer(player->ws).socket().close(ignored);
        }
        io.run_for(std::chrono::milliseconds(200));
        players.clear();
    }

    boost::asio::io_context io;
    std::vector<std::shared_ptr<Player>> players;
    std::vector<double> latencies;
    std::int64_t sent = 0;
    std::int64_t relayed = 0;
    /// Each player's events on their way.
    std::vector<int> inFlight;
    /// Events that arrived while the traffic ran, the backlog after it aside.
    std::int64_t arrivedWhileMeasuring = 0;
    /// How long what is on its way after the traffic may take to arrive.
    int drainSeconds = 5;
    int failures = 0;
    bool measuring = false;
    bool stopping = false;
};

/// A bare WebSocket server on one thread that sends every frame back.
int WebSocketEcho(const std::string& portFile) {
    boost::asio::io_context io(1);
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    acceptor.listen(4096);
    std::ofstream(portFile) << acceptor.local_endpoint().port() << '\n';
    struct Session : std::enable_shared_from_this<Session> {
        explicit Session(tcp::socket socket) : ws(std::move(socket)) {}
        void Read() {
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code error, std::size_t) {
                if (error)
                    return;
                self->queue.push_back(beast::buffers_to_string(self->buffer.data()));
                self->buffer.consume(self->buffer.size());
                if (!self->writing)
                    self->Write();
                self->Read();
            });
        }
        void Write() {
            writing = true;
            ws.text(true);
            ws.async_write(boost::asio::buffer(queue.front()),
                           [self = shared_from_this()](beast::error_code error, std::size_t) {
                               self->writing = false;
                               if (error)
                                   return;
                               self->queue.pop_front();
                               if (!self->queue.empty())
                                   self->Write();
                           });
        }
        websocket::stream<beast::tcp_stream> ws;
        beast::flat_buffer buffer;
        std::deque<std::string> queue;
        bool writing = false;
    };
    std::function<void()> accept = [&] {
        acceptor.async_accept([&](beast::error_code error, tcp::socket socket) {
            if (!error) {
                auto session = std::make_shared<Session>(std::move(socket));
                session->ws.async_accept([session](beast::error_code e) {
                    if (!e)
                        session->Read();
                });
            }
            accept();
        });
    };
    accept();
    io.run();
    return 0;
}

struct RelayFigures {
    double p50 = 0;
    double p99 = 0;
    /// Processor time of the server's core for each message relayed, in µs.
    double coreMicros = 0;
};

/// Prints a relay's figures, and what the core would relay a second at that cost.
RelayFigures PrintRelay(const std::string& what, RoomLoad& load, double seconds, double busy) {
    std::ranges::sort(load.latencies);
    Figures figures{.requests = load.sent, .failures = load.failures, .seconds = seconds, .latencies = load.latencies};
    const double coreMicros = 1e6 * busy / static_cast<double>(std::max<std::int64_t>(load.sent, 1));
    std::cout << std::left << std::setw(34) << what << std::right << std::fixed << std::setprecision(0) << std::setw(9)
              << static_cast<double>(load.sent) / seconds << " /s" << std::setprecision(2) << "   p50 " << std::setw(6)
              << figures.Percentile(0.5) << " ms   p99 " << std::setw(6) << figures.Percentile(0.99)
              << " ms   core busy " << std::setprecision(0) << std::setw(3) << 100 * busy / seconds << "%   "
              << std::setprecision(1) << coreMicros << " us of the core a message (" << std::setprecision(0)
              << (coreMicros > 0 ? 1e6 / coreMicros : 0) << " a second on a whole core)   lost "
              << load.sent - load.relayed << '\n';
    return {figures.Percentile(0.5), figures.Percentile(0.99), coreMicros};
}

/// Fills the room service with duels, relays traffic among them, and measures the same over a bare echo.
void RoomBench(const Settings& settings, const std::filesystem::path& folder, const std::string& data,
               const std::string& database, bool withEcho) {
    const std::string config = (folder / "rooms.json").string();
    std::ofstream(config)
        << R"({"maxConnections": 100000, "maxConnectionsPerAddress": 100000, "realtime": {"maxConnections": 100000}})";
    const StartedServer up = StartServer(settings, settings.core, folder / "rooms-port", data, config, database);
    const pid_t server = up.pid;
    const unsigned short port = up.port;
    const int count = settings.rooms * 2;
    std::vector<std::string> tokens;
    tokens.reserve(static_cast<std::size_t>(count));
    {
        Connection logins(port);
        for (int i = 0; i < count; ++i)
            tokens.push_back(Token(logins.Post("/backend/v1/login", LoginBody(i % settings.players)).second));
    }
    const long before = ResidentKilobytes(server);
    RoomLoad load;
    load.Connect(tokens, [port](int) { return port; });
    // The first of each pair makes a room with its own number, the second finds it by the filter.
    int joined = 0;
    const auto search = [&](int i) {
        const int room = i / 2;
        load.players[static_cast<std::size_t>(i)]->expect = [&joined](const Engine::JsonValue& message) {
            if (message.Find("ev")->AsText() == "joinedRoom")
                ++joined;
        };
        load.players[static_cast<std::size_t>(i)]->Send(
            R"({"op":"joinRandomOrCreate","lobby":{"name":"duelGames","type":"sql"},"filter":"C0 = )" +
            std::to_string(room) + R"(","create":{"maxPlayers":2,"publishUserId":true,"props":{"C0":)" +
            std::to_string(room) + R"(,"PlayerInfo":"x"},"lobbyProps":["C0"]}})");
    };
    const auto searchStarted = Clock::now();
    for (int i = 0; i < count; i += 2)
        search(i);
    load.RunUntil([&] { return joined == settings.rooms; }, std::chrono::seconds(60));
    for (int i = 1; i < count; i += 2)
        search(i);
    if (!load.RunUntil([&] { return joined == count; }, std::chrono::seconds(60)))
        throw std::runtime_error("Not every player found its room");
    const double searchSeconds = std::chrono::duration<double>(Clock::now() - searchStarted).count();
    const long after = ResidentKilobytes(server);
    std::cout << "room service: " << settings.rooms << " duels of two, " << count << " connections, "
              << settings.eventsPerSecond << " events a second from each player; " << count << " searches in "
              << std::setprecision(2) << searchSeconds << " s\n";
    double used = ProcessorSeconds(server);
    const auto started = Clock::now();
    load.Traffic(settings.seconds, settings.eventsPerSecond, R"({"op":"raiseEvent","code":10)");
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const RelayFigures relayed = PrintRelay("relayed events", load, seconds, ProcessorSeconds(server) - used);
    std::cout << "resident memory a connection: " << std::setprecision(1) << static_cast<double>(after - before) / count
              << " KiB (" << after / 1024 << " MB in all)\n";
    load.Close();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    if (!withEcho)
        return;

    const pid_t echo = StartPinned({std::filesystem::canonical("/proc/self/exe").string(), "--server-program", "-",
                                    "--ws-echo", (folder / "ws-echo-port").string()},
                                   settings.core);
    const unsigned short echoPort = WaitForPort(folder / "ws-echo-port");
    const long echoBefore = ResidentKilobytes(echo);
    RoomLoad bare;
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        auto player = std::make_shared<RoomLoad::Player>(bare, i);
        bare.players.push_back(player);
        player->Open(echoPort, "/", "", [&opened] { ++opened; });
        if (i % 200 == 199)
            bare.RunUntil([&] { return opened > i - 100; }, std::chrono::seconds(30));
    }
    if (!bare.RunUntil([&] { return opened == count; }, std::chrono::seconds(60)))
        throw std::runtime_error("Not every link to the echo opened");
    const long echoAfter = ResidentKilobytes(echo);
    used = ProcessorSeconds(echo);
    const auto echoStarted = Clock::now();
    bare.Traffic(settings.seconds, settings.eventsPerSecond, R"({"op":"raiseEvent","code":10)");
    const double echoSeconds = std::chrono::duration<double>(Clock::now() - echoStarted).count();
    const RelayFigures echoed =
        PrintRelay("bare WebSocket echo, same frames", bare, echoSeconds, ProcessorSeconds(echo) - used);
    std::cout << "  relayed events against the echo: core x" << std::setprecision(2)
              << relayed.coreMicros / std::max(echoed.coreMicros, 1e-9) << " a message   p50 x"
              << relayed.p50 / std::max(echoed.p50, 1e-9) << "   p99 x" << relayed.p99 / std::max(echoed.p99, 1e-9)
              << '\n';
    std::cout << "resident memory a connection of the echo: " << std::setprecision(1)
              << static_cast<double>(echoAfter - echoBefore) / count << " KiB\n";
    bare.Close();
    kill(echo, SIGTERM);
    waitpid(echo, nullptr, 0);
}

/// Holds listeners in the realtime database on a hundred links, a hundred of them on one path, and writes that path
/// over and over: how soon each write reaches each of those listeners, and what a listener costs in memory.
void DatabaseBench(const Settings& settings, const std::filesystem::path& folder, const std::string& data,
                   const std::string& database) {
    constexpr int kLinks = 100;
    const std::string config = (folder / "database.json").string();
    std::ofstream(config)
        << R"({"maxConnections": 100000, "maxConnectionsPerAddress": 100000, "realtime": {"maxConnections": 100000}})";
    const StartedServer up = StartServer(settings, settings.core, folder / "database-port", data, config, database);
    const pid_t server = up.pid;
    const unsigned short port = up.port;
    std::vector<std::string> tokens;
    {
        Connection logins(port);
        for (int i = 0; i <= kLinks; ++i)
            tokens.push_back(Token(logins.Post("/backend/v1/login", LoginBody(i % settings.players)).second));
    }
    RoomLoad load;
    int signedIn = 0;
    int values = 0;
    int oks = 0;
    for (int i = 0; i <= kLinks; ++i) {
        auto link = std::make_shared<RoomLoad::Player>(load, i);
        load.players.push_back(link);
        link->expect = [&](const Engine::JsonValue& message) {
            const std::string& ev = message.Find("ev")->AsText();
            signedIn += ev == "signedIn" ? 1 : 0;
            values += ev == "value" ? 1 : 0;
            oks += ev == "ok" ? 1 : 0;
        };
        link->Open(port, "/database/v1", tokens[static_cast<std::size_t>(i)], [link, i] {
            link->Send(R"({"op":"signInAnonymously","deviceKey":"benchbenchbenchbenchbenchbenchbench)" +
                       std::to_string(1000 + i) + R"("})");
        });
    }
    if (!load.RunUntil([&] { return signedIn == kLinks + 1; }, std::chrono::seconds(30)))
        throw std::runtime_error("Not every link signed in to the database");
    load.io.run_for(std::chrono::milliseconds(300));
    const long before = ResidentKilobytes(server);
    const int each = std::max(1, settings.listeners / kLinks);
    for (int i = 0; i < kLinks; ++i) {
        auto& link = *load.players[static_cast<std::size_t>(i)];
        link.Send(R"({"op":"listen","lid":0,"path":"lobby/bench/hot"})");
        for (int l = 1; l < each; ++l) {
            link.Send(R"({"op":"listen","lid":)" + std::to_string(l) + R"(,"path":"lobby/bench/cold/)" +
                      std::to_string(i) + "/" + std::to_string(l) + R"("})");
        }
        if (i % 10 == 9)
            load.RunUntil([&] { return values >= (i + 1) * each; }, std::chrono::seconds(30));
    }
    const int held = kLinks * each;
    if (!load.RunUntil([&] { return values == held; }, std::chrono::seconds(60)))
        throw std::runtime_error("Not every listener was taken");
    load.io.run_for(std::chrono::milliseconds(300));
    const long after = ResidentKilobytes(server);
    std::cout << "realtime database: " << held << " listeners held on " << kLinks << " links, " << kLinks
              << " of them on the path written; resident memory a listener " << std::fixed << std::setprecision(0)
              << static_cast<double>(after - before) * 1024 / held << " bytes\n";

    // The last link writes the hot path a hundred times a second; each write reaches a hundred listeners.
    auto& writer = *load.players.back();
    const double used = ProcessorSeconds(server);
    const auto started = Clock::now();
    const auto until = started + std::chrono::duration<double>(settings.seconds);
    int writes = 0;
    load.measuring = true;
    while (Clock::now() < until && load.failures == 0) {
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch());
        writer.Send(R"({"op":"set","path":"lobby/bench/hot","value":{"t":)" + std::to_string(micros.count()) + "}}");
        load.sent += kLinks;
        ++writes;
        load.io.run_for(std::chrono::milliseconds(10));
    }
    load.measuring = false;
    load.RunUntil([&] { return load.relayed >= load.sent; }, std::chrono::seconds(5));
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::cout << writes << " writes, each to " << kLinks << " listeners; ";
    PrintRelay("write to listener", load, seconds, ProcessorSeconds(server) - used);
    load.Close();
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

/// Runs one of the server's admin commands on a store, and fails when it does.
void RunAdmin(const Settings& settings, const std::string& data, const std::string& database,
              const std::vector<std::string>& command) {
    std::vector<std::string> arguments{settings.serverProgram, "--data-dir", data};
    if (!database.empty())
        arguments.insert(arguments.end(), {"--database", database});
    arguments.emplace_back("admin");
    arguments.insert(arguments.end(), command.begin(), command.end());
    const pid_t admin = StartPinned(arguments, settings.core, false);
    int status = 0;
    waitpid(admin, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("The admin command " + command.front() + " failed");
}

struct HttpFigures {
    Figures logins;
    Figures writes;
    Figures boards;
};

/// Logins, writes of user data and queries of the global board, in turn, against the server or the bare echo, which
/// answers each with its own body and so gives no token: it is handed a made-up one.
double FamilySeconds(pid_t parent);

/// `store`, where given, is the PostgreSQL cluster's first process, whose processes' share is printed beside each load.
HttpFigures HttpLoads(const Settings& settings, unsigned short port, pid_t pid, bool echo, pid_t store = 0) {
    std::atomic<std::int64_t> next = 0;
    double used = ProcessorSeconds(pid);
    const auto busy = [&] {
        const double before = used;
        used = ProcessorSeconds(pid);
        return used - before;
    };
    double storeUsed = store > 0 ? FamilySeconds(store) : 0;
    const auto storeBusy = [&]() -> std::optional<double> {
        if (store <= 0)
            return std::nullopt;
        const double before = storeUsed;
        storeUsed = FamilySeconds(store);
        return storeUsed - before;
    };
    const auto tokenOf = [echo](Connection& connection, std::int64_t index) {
        return echo ? std::string(43, 'x') : Token(connection.Post("/backend/v1/login", LoginBody(index)).second);
    };
    // Each client is another player, spread over the store.
    const auto ownToken = [&tokenOf, &settings](Connection& connection, int c) {
        return tokenOf(connection, c * std::max<std::int64_t>(1, settings.players / settings.connections));
    };
    HttpFigures figures;
    figures.logins = Load(settings, port, [&](Connection& connection, int) {
        return [&] {
            const std::int64_t index = next++ % settings.players;
            return connection.Post("/backend/v1/login", LoginBody(index)).first == 200;
        };
    });
    Print("logins", figures.logins, busy(), storeBusy());
    figures.writes = Load(settings, port, [&](Connection& connection, int c) {
        const std::string token = ownToken(connection, c);
        // A key of the player's own: a write of the rank's keys is refused unless it holds the server's values.
        auto count = std::make_shared<std::int64_t>(0);
        return [&connection, token, count] {
            const std::string body =
                Engine::JsonValue::MakeObject(
                    {{"data", Engine::JsonValue::MakeObject({{"bench_count", std::to_string(++*count)}})}})
                    .Dump();
            return connection.Post("/backend/v1/user-data/update", body, token).first == 200;
        };
    });
    Print("user-data writes", figures.writes, busy(), storeBusy());
    // The board callers are the same players however many clients ask, spread over the store, since what a reply
    // costs depends on where its caller stands: each client asks for its share of them in turn.
    figures.boards = Load(settings, port, [&](Connection& connection, int c) {
        const std::int64_t callers = std::min(kBoardCallers, settings.players);
        auto tokens = std::make_shared<std::vector<std::string>>();
        for (std::int64_t caller = c % callers; caller < callers; caller += settings.connections)
            tokens->push_back(tokenOf(connection, caller * (settings.players / callers)));
        auto turn = std::make_shared<std::size_t>(0);
        // A reply counts only when it gives the caller's own place, which the echo's never does.
        return [&connection, tokens, turn, echo] {
            const std::string& token = (*tokens)[(*turn)++ % tokens->size()];
            const auto [status, body] = connection.Get("/leaderboard/v1/players/global", token);
            return status == 200 && (echo || body.find(R"("player":{)") != std::string::npos);
        };
    });
    Print("leaderboard queries (global)", figures.boards, busy(), storeBusy());
    return figures;
}

/// A port on loopback that is free just now.
unsigned short FreePort() {
    boost::asio::io_context io;
    tcp::acceptor acceptor(io, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0));
    return acceptor.local_endpoint().port();
}

/// The cores that this process may run on.
std::vector<int> AllowedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &set))
                cores.push_back(core);
        }
    }
    return cores;
}

/// Pins a running process, and the processes that it starts from now on, to the cores given.
void Pin(pid_t pid, const std::vector<int>& cores) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (const int core : cores)
        CPU_SET(core, &set);
    sched_setaffinity(pid, sizeof set, &set);
}

/// Processor seconds of a process and of its children that run.
double FamilySeconds(pid_t parent) {
    double seconds = ProcessorSeconds(parent);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string text = ProcText(entry.path() / "stat");
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        std::string state;
        pid_t ppid = 0;
        if (fields >> state >> ppid && ppid == parent)
            seconds += ProcessorSeconds(std::stoi(name));
    }
    return seconds;
}

/// The cores of the nodes' bench: a core of its own for each node, and the rest around them; where fewer than four
/// are left, HAProxy, Redis, PostgreSQL and the clients share them. Where eight or more are left, HAProxy has two (a
/// thread on each), and the clients a third of what Redis and HAProxy leave: at four nodes' logins one core of HAProxy
/// and PostgreSQL's four were the bound, not the nodes.
struct NodeCores {
    std::vector<int> nodes;
    std::vector<int> haproxy;
    std::vector<int> redis;
    std::vector<int> postgres;
    std::vector<int> clients;
    /// The clients of the relayed events, which HAProxy and PostgreSQL leave idle: every core but the nodes' and
    /// Redis's.
    std::vector<int> relayClients;

    NodeCores(const std::vector<int>& given, int most) {
        const auto split = given.begin() + std::min<std::ptrdiff_t>(most, static_cast<std::ptrdiff_t>(given.size()));
        nodes.assign(given.begin(), split);
        std::vector<int> rest(split, given.end());
        if (rest.empty())
            rest = given;
        if (rest.size() >= 4) {
            const std::size_t balancerCores = rest.size() >= 8 ? 2 : 1;
            haproxy.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(balancerCores));
            redis = {rest[balancerCores]};
            const std::size_t clientCores =
                rest.size() >= 8 ? std::max<std::size_t>(2, (rest.size() - 3) / 3) : (rest.size() - 1) / 2;
            postgres.assign(rest.begin() + static_cast<std::ptrdiff_t>(balancerCores) + 1,
                            rest.end() - static_cast<std::ptrdiff_t>(clientCores));
            clients.assign(rest.end() - static_cast<std::ptrdiff_t>(clientCores), rest.end());
            relayClients = rest;
            std::erase(relayClients, redis.front());
        } else {
            haproxy = {rest[0]};
            redis = postgres = clients = relayClients = rest;
        }
    }

    static std::string Names(const std::vector<int>& cores) {
        std::string names;
        for (const int core : cores)
            names += (names.empty() ? "" : ",") + std::to_string(core);
        return names;
    }
};

/// Logs in players through HAProxy on a few connections at once, and gives their tokens in order.
std::vector<std::string> LogInAll(unsigned short front, std::int64_t count, std::int64_t players) {
    constexpr int kThreads = 16;
    std::vector<std::string> tokens(static_cast<std::size_t>(count));
    std::atomic<int> failures = 0;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            try {
                Connection connection(front);
                for (std::int64_t i = t; i < count; i += kThreads)
                    tokens[static_cast<std::size_t>(i)] =
                        Token(connection.Post("/backend/v1/login", LoginBody(i % players)).second);
            } catch (const std::exception&) {
                ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    if (failures > 0)
        throw std::runtime_error("The relay bench's players did not all log in");
    return tokens;
}

struct NodeRelayFigures {
    double p50 = 0;
    double p99 = 0;
    double delivered = 0;
};

/// The players of the relay bench, split by duels into shards, each with a context and a thread of its own, so that the
/// clients are not what bounds the nodes. Both players of a duel are in one shard.
class ShardedRoomLoad {
public:
    struct Shard {
        RoomLoad load;
        /// The first duel of the shard, and how many.
        int firstDuel = 0;
        int duels = 0;
        /// The thread that ran the shard's last work.
        std::atomic<pid_t> thread = 0;
    };

    ShardedRoomLoad(int duels, std::size_t count, std::vector<int> cores) : cores(std::move(cores)) {
        count = std::clamp<std::size_t>(count, 1, static_cast<std::size_t>(std::max(duels, 1)));
        for (std::size_t s = 0; s < count; ++s) {
            auto shard = std::make_unique<Shard>();
            shard->firstDuel = static_cast<int>(static_cast<std::size_t>(duels) * s / count);
            shard->duels = static_cast<int>(static_cast<std::size_t>(duels) * (s + 1) / count) - shard->firstDuel;
            shards.push_back(std::move(shard));
        }
    }

    /// Runs `work` on every shard at once, each on a thread of its own on the clients' cores, and rethrows the first
    /// failure once all have ended.
    void OnEach(const std::function<void(Shard&)>& work) {
        std::vector<std::exception_ptr> failures(shards.size());
        std::vector<std::thread> threads;
        threads.reserve(shards.size());
        for (std::size_t s = 0; s < shards.size(); ++s) {
            threads.emplace_back([&, s] {
                Pin(0, cores);
                shards[s]->thread = static_cast<pid_t>(gettid());
                try {
                    work(*shards[s]);
                } catch (...) {
                    failures[s] = std::current_exception();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        for (const std::exception_ptr& failure : failures) {
            if (failure)
                std::rethrow_exception(failure);
        }
    }

    std::vector<std::unique_ptr<Shard>> shards;
    const std::vector<int> cores;
};

/// The duels of the relay bench on the nodes given: the two players of each on two nodes, one after the other (on the
/// one node where there is one), so that every event crosses from one node to another. A share of the players raises
/// events at the pace set while the rest of the duels stand idle, for the latency; then every player at the flood's
/// pace, for what the nodes relay a second at most. The players are split into shards, each on a thread of its own on
/// the cores given. Gives the events that failed or were lost.
std::int64_t NodeRelays(const Settings& settings, const std::vector<unsigned short>& ports,
                        const std::vector<pid_t>& nodes, pid_t redisPid, const std::vector<std::string>& tokens,
                        const std::vector<int>& clientCores, std::size_t threads,
                        std::optional<NodeRelayFigures>& one) {
    const std::size_t count = ports.size();
    const int players = 2 * settings.rooms;
    ShardedRoomLoad sharded(settings.rooms, threads, clientCores);
    const auto searchStarted = Clock::now();
    sharded.OnEach([&](ShardedRoomLoad::Shard& shard) {
        RoomLoad& load = shard.load;
        load.drainSeconds = 30;
        const int first = 2 * shard.firstDuel;
        const int links = 2 * shard.duels;
        load.Connect({tokens.begin() + first, tokens.begin() + first + links}, [&](int local) {
            const int i = first + local;
            const int duel = i / 2;
            return ports[count == 1 ? 0 : static_cast<std::size_t>(duel + i % 2) % count];
        });
        // Each duel has a lobby of its own, so that its second player's search, on the other node, finds its room.
        int joined = 0;
        const auto search = [&](int local) {
            load.players[static_cast<std::size_t>(local)]->expect = [&joined](const Engine::JsonValue& message) {
                if (message.Find("ev")->AsText() == "joinedRoom")
                    ++joined;
            };
            load.players[static_cast<std::size_t>(local)]->Send(
                R"({"op":"joinRandomOrCreate","lobby":{"name":"duel)" + std::to_string((first + local) / 2) +
                R"(","type":"sql"},"filter":"",)" + R"("create":{"maxPlayers":2,"publishUserId":true,)" +
                R"("props":{"PlayerInfo":"x"}}})");
        };
        for (int i = 0; i < links; i += 2) {
            search(i);
            if (i % 400 == 398)
                load.RunUntil([&] { return joined > i / 2 - 100; }, std::chrono::seconds(30));
        }
        load.RunUntil([&] { return joined == shard.duels; }, std::chrono::seconds(60));
        for (int i = 1; i < links; i += 2) {
            search(i);
            if (i % 400 == 399)
                load.RunUntil([&] { return joined > shard.duels + i / 2 - 100; }, std::chrono::seconds(30));
        }
        if (!load.RunUntil([&] { return joined == links; }, std::chrono::seconds(120)))
            throw std::runtime_error("Not every player found its duel across the nodes");
    });
    std::cout << "  " << settings.rooms << " duels open, " << players << " links, met in " << std::setprecision(2)
              << std::chrono::duration<double>(Clock::now() - searchStarted).count() << " s; the clients on "
              << sharded.shards.size() << " threads on cores " << NodeCores::Names(clientCores) << '\n';

    struct Shares {
        double busiestNode = 0;
        double redis = 0;
        double clients = 0;
        double busiestClient = 0;
    };
    const std::string op = R"({"op":"raiseEvent","code":10)";
    // Every shard raises events for the time set; the cores' shares are taken as that time ends, before what is on its
    // way arrives.
    const auto traffic = [&](std::size_t senders, double perSecond, int window) {
        std::vector<double> used;
        used.reserve(nodes.size());
        for (const pid_t node : nodes)
            used.push_back(ProcessorSeconds(node));
        const double redisUsed = ProcessorSeconds(redisPid);
        const double selfUsed = ProcessorSeconds(getpid());
        for (auto& shard : sharded.shards)
            shard->thread = 0;
        const auto started = Clock::now();
        Shares shares;
        std::thread measure([&] {
            std::this_thread::sleep_until(started + std::chrono::duration<double>(settings.seconds));
            const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
            for (std::size_t node = 0; node < nodes.size(); ++node)
                shares.busiestNode = std::max(shares.busiestNode, ProcessorSeconds(nodes[node]) - used[node]);
            shares.busiestNode *= 100 / seconds;
            shares.redis = 100 * (ProcessorSeconds(redisPid) - redisUsed) / seconds;
            shares.clients = 100 * (ProcessorSeconds(getpid()) - selfUsed) / seconds;
            // Each shard's thread is new for the traffic, and so its whole time is the traffic's.
            for (const auto& shard : sharded.shards) {
                if (const pid_t thread = shard->thread; thread != 0)
                    shares.busiestClient = std::max(shares.busiestClient, 100 * ThreadSeconds(thread) / seconds);
            }
        });
        // The senders are spread over the shards as their players are.
        sharded.OnEach([&](ShardedRoomLoad::Shard& shard) {
            const auto share = [&](int duel) {
                return std::min(senders, static_cast<std::size_t>(players)) * static_cast<std::size_t>(duel) /
                       static_cast<std::size_t>(settings.rooms);
            };
            shard.load.Traffic(settings.seconds, perSecond, op,
                               share(shard.firstDuel + shard.duels) - share(shard.firstDuel), window);
        });
        measure.join();
        return shares;
    };
    std::int64_t failed = 0;
    const auto phase = [&](const std::string& what, std::size_t senders, double perSecond, int window) {
        for (auto& shard : sharded.shards) {
            RoomLoad& load = shard->load;
            load.latencies.clear();
            load.sent = load.relayed = load.arrivedWhileMeasuring = 0;
        }
        const Shares shares = traffic(senders, perSecond, window);
        Figures figures{.seconds = settings.seconds};
        std::int64_t relayed = 0;
        std::int64_t arrived = 0;
        for (const auto& shard : sharded.shards) {
            const RoomLoad& load = shard->load;
            figures.latencies.insert(figures.latencies.end(), load.latencies.begin(), load.latencies.end());
            figures.requests += load.sent;
            figures.failures += load.failures;
            relayed += load.relayed;
            arrived += load.arrivedWhileMeasuring;
        }
        std::ranges::sort(figures.latencies);
        NodeRelayFigures result{.p50 = figures.Percentile(0.5),
                                .p99 = figures.Percentile(0.99),
                                .delivered = static_cast<double>(arrived) / settings.seconds};
        const std::int64_t lost = figures.requests - relayed;
        failed += lost + figures.failures;
        std::cout << "  " << std::left << std::setw(32) << what << std::right << std::fixed << std::setprecision(0)
                  << std::setw(8) << static_cast<double>(figures.requests) / settings.seconds << " sent/s"
                  << std::setw(8) << result.delivered << " arrived/s" << std::setprecision(2) << "   p50 "
                  << std::setw(6) << result.p50 << " ms   p99 " << std::setw(7) << result.p99 << " ms   busiest node "
                  << std::setprecision(0) << std::setw(3) << shares.busiestNode << "%   Redis " << std::setw(3)
                  << shares.redis << "%   clients " << std::setw(3) << shares.clients << "% (busiest thread "
                  << shares.busiestClient << "%)   lost " << lost << "   load " << MachineLoad() << '\n';
        return result;
    };
    const auto senders = static_cast<std::size_t>(std::max(2.0, settings.relayShare * players));
    const auto pace = [](double perSecond) {
        std::ostringstream text;
        text << perSecond << "/s";
        return text.str();
    };
    const NodeRelayFigures paced = phase(std::to_string(senders) + " of them at " + pace(settings.eventsPerSecond),
                                         senders, settings.eventsPerSecond, 0);
    // In the flood each player waits for its last event to arrive before it sends the next, so that what is offered
    // beyond what the nodes relay waits with the players rather than in a queue.
    const NodeRelayFigures flood = phase("all at " + pace(settings.floodPerSecond) + ", one on its way each",
                                         static_cast<std::size_t>(players), settings.floodPerSecond, 1);
    if (!one) {
        one = NodeRelayFigures{.p50 = paced.p50, .p99 = paced.p99, .delivered = flood.delivered};
    } else {
        std::cout << "  relayed events x" << std::setprecision(2) << flood.delivered / std::max(one->delivered, 1e-9)
                  << " of one node's; added across nodes at " << settings.rooms << " duels: p50 "
                  << std::setprecision(3) << paced.p50 - one->p50 << " ms, p99 " << paced.p99 - one->p99 << " ms\n";
    }
    sharded.OnEach([](ShardedRoomLoad::Shard& shard) { shard.load.Close(); });
    return failed;
}

/// What the nodes' bench sets of the store: the pool of each node, and PostgreSQL's own settings.
struct NodeOptions {
    std::size_t storeConnections = 16;
    std::string postgresSettings;
    /// The threads of the relayed events' clients; none for one on each of their cores.
    std::size_t relayThreads = 0;
};

/// Logins through HAProxy to 1, 2 and 4 nodes on one PostgreSQL store and one Redis, each node pinned to a core of its
/// own and HAProxy, Redis, PostgreSQL and the clients to others, side by side, with each rate against one node's; the
/// clients are as many for each node. Then, where there are duels to run, events relayed among them (`NodeRelays`).
/// Gives the requests that failed.
std::int64_t NodesBench(const Settings& settings, const NodeCores& cores, const std::filesystem::path& folder,
                        const std::string& scripts, const std::string& haproxyTemplate, const std::vector<int>& counts,
                        const NodeOptions& options) {
    std::cout << "nodes on cores " << NodeCores::Names(cores.nodes) << "; HAProxy on "
              << NodeCores::Names(cores.haproxy) << ", Redis on " << NodeCores::Names(cores.redis) << ", PostgreSQL on "
              << NodeCores::Names(cores.postgres) << ", the clients on " << NodeCores::Names(cores.clients) << "; "
              << settings.connections << " clients a node, a pool of " << options.storeConnections
              << " store connections a node"
              << (options.postgresSettings.empty() ? "" : "; PostgreSQL with " + options.postgresSettings) << '\n';
    const auto script = [&](const std::string& name, const std::string& command, const std::filesystem::path& dir) {
        return std::system(
            ("'" + scripts + "/" + name + "' " + command + " '" + dir.string() + "' >/dev/null").c_str());
    };
    const std::filesystem::path postgres = folder / "nodes-postgres";
    const std::filesystem::path redis = folder / "nodes-redis";
    if (!options.postgresSettings.empty())
        setenv("POSTGRES_SETTINGS", options.postgresSettings.c_str(), 1);
    if (script("test-postgres", "start", postgres) != 0 || script("test-redis", "start", redis) != 0)
        throw std::runtime_error("PostgreSQL or Redis did not start");
    std::int64_t failed = 0;
    try {
        Pin(std::stoi(FirstLine(postgres / "pid")), cores.postgres);
        const pid_t redisPid = std::stoi(FirstLine(redis / "pid"));
        Pin(redisPid, cores.redis);
        const std::string database = FirstLine(postgres / "address");
        RunAdmin(settings, (folder / "nodes-seed").string(), database,
                 {"seed-players", std::to_string(settings.players)});
        const std::string config = (folder / "nodes.json").string();
        std::ofstream(config) << R"({"maxConnections": 100000, "maxConnectionsPerAddress": 100000, )"
                              << R"("realtime": {"maxConnections": 100000}, "trustedProxies": ["127.0.0.1"], )"
                              << R"("storeConnections": )" << options.storeConnections << "}";
        std::optional<double> one;
        std::optional<NodeRelayFigures> oneRelay;
        bool warmed = false;
        for (const int count : counts) {
            // The nodes and HAProxy go with the round, however it ends.
            struct Ends {
                Ends() = default;
                Ends(const Ends&) = delete;
                Ends& operator=(const Ends&) = delete;
                Ends(Ends&&) = delete;
                Ends& operator=(Ends&&) = delete;
                ~Ends() {
                    for (const pid_t pid : pids)
                        kill(pid, SIGINT);
                    for (const pid_t pid : pids)
                        waitpid(pid, nullptr, 0);
                }
                std::vector<pid_t> pids;
            } ends;
            std::vector<pid_t> nodes;
            std::vector<unsigned short> ports;
            std::string servers;
            for (int node = 0; node < count; ++node) {
                const std::filesystem::path dir = folder / ("node" + std::to_string(node));
                std::filesystem::remove(dir / "port");
                nodes.push_back(
                    StartPinned({settings.serverProgram, "--listen", "127.0.0.1:0", "--port-file",
                                 (dir / "port").string(), "--data-dir", (dir / "data").string(), "--database", database,
                                 "--redis", FirstLine(redis / "address"), "--config", config},
                                cores.nodes[static_cast<std::size_t>(node) % cores.nodes.size()]));
                ends.pids.push_back(nodes.back());
                ports.push_back(WaitForPort(dir / "port"));
                servers += "    server node" + std::to_string(node) + " 127.0.0.1:" + std::to_string(ports.back()) +
                           " send-proxy check\n";
            }
            for (const pid_t node : nodes)
                WaitForQuiet(node);
            // HAProxy as the template has it, in front of these nodes.
            std::ifstream in(haproxyTemplate);
            std::stringstream text;
            text << in.rdbuf();
            std::string haproxy = text.str();
            const std::size_t marker = haproxy.rfind("@NODES@");
            haproxy.replace(haproxy.rfind('\n', marker) + 1, haproxy.find('\n', marker) - haproxy.rfind('\n', marker),
                            servers);
            const std::size_t bind = haproxy.find("@FRONT@", haproxy.find("bind"));
            // A port that another program took between its choice and HAProxy's start fails the start: another is
            // tried.
            unsigned short front = 0;
            pid_t balancer = -1;
            for (int attempt = 0; balancer < 0; ++attempt) {
                if (attempt == 5)
                    throw std::runtime_error("HAProxy did not pass requests on to every node");
                front = FreePort();
                std::string config = haproxy;
                config.replace(bind, 7, "127.0.0.1:" + std::to_string(front));
                std::ofstream(folder / "haproxy.cfg") << config;
                balancer =
                    StartPinned({"/usr/sbin/haproxy", "-f", (folder / "haproxy.cfg").string(), "-db"}, cores.haproxy);
                // Up once every node has passed a check, 30 s at most on a busy machine.
                for (int tries = 0; tries < 300; ++tries) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    if (waitpid(balancer, nullptr, WNOHANG) == balancer) {
                        balancer = -1;
                        break;
                    }
                    int ready = 0;
                    for (int each = 0; each < 2 * count; ++each) {
                        try {
                            if (Connection(front).Get("/ready", "").first == 200)
                                ++ready;
                        } catch (const std::exception&) {
                        }
                    }
                    if (ready == 2 * count)
                        break;
                    if (tries == 299)
                        throw std::runtime_error("HAProxy did not pass requests on to every node");
                }
            }
            ends.pids.push_back(balancer);
            // Every round's logins are those of returning players, each of whom already holds the sessions that the
            // server keeps, so that each login also removes its player's oldest; and each round starts from a store
            // without the dead rows of the rounds before it, as the store's own vacuum keeps it where players log in
            // at a player's pace rather than a bench's.
            if (!warmed) {
                warmed = true;
                LogInAll(front, std::int64_t{Server::Sessions::kSessionsKept} * settings.players, settings.players);
            }
            if (script("test-postgres", "vacuum", postgres) != 0)
                throw std::runtime_error("PostgreSQL's vacuum failed");
            std::vector<double> used;
            used.reserve(nodes.size());
            for (const pid_t node : nodes)
                used.push_back(ProcessorSeconds(node));
            const double balancerUsed = ProcessorSeconds(balancer);
            const pid_t postmaster = std::stoi(FirstLine(postgres / "pid"));
            const double postgresUsed = FamilySeconds(postmaster);
            const double clientsUsed = ProcessorSeconds(getpid());
            std::atomic<std::int64_t> next = 0;
            Settings scaled = settings;
            scaled.connections = settings.connections * count;
            const Figures logins = Load(scaled, front, [&](Connection& connection, int) {
                return [&] {
                    return connection.Post("/backend/v1/login", LoginBody(next++ % settings.players)).first == 200;
                };
            });
            failed += logins.failures;
            double busiest = 0;
            for (std::size_t node = 0; node < nodes.size(); ++node)
                busiest = std::max(busiest, ProcessorSeconds(nodes[node]) - used[node]);
            const double rate = static_cast<double>(logins.requests) / logins.seconds;
            Print("logins, " + std::to_string(count) + (count == 1 ? " node" : " nodes"), logins, busiest);
            if (!one)
                one = rate;
            std::cout << "  x" << std::setprecision(2) << rate / *one << " of one node's   HAProxy's "
                      << cores.haproxy.size() << (cores.haproxy.size() == 1 ? " core" : " cores") << " busy "
                      << std::setprecision(0) << 100 * (ProcessorSeconds(balancer) - balancerUsed) / logins.seconds
                      << "% of one   PostgreSQL's " << cores.postgres.size() << " cores busy "
                      << 100 * (FamilySeconds(postmaster) - postgresUsed) / logins.seconds << "% of one   the clients' "
                      << cores.clients.size() << " cores busy "
                      << 100 * (ProcessorSeconds(getpid()) - clientsUsed) / logins.seconds << "% of one\n";
            if (settings.rooms == 0)
                continue;
            // Logged in after the logins' load, whose sessions of the same players take the place of older ones.
            const std::vector<std::string> tokens =
                LogInAll(front, 2 * static_cast<std::int64_t>(settings.rooms), settings.players);
            failed += NodeRelays(settings, ports, nodes, redisPid, tokens, cores.relayClients,
                                 options.relayThreads > 0 ? options.relayThreads : cores.relayClients.size(), oneRelay);
        }
    } catch (...) {
        script("test-redis", "stop", redis);
        script("test-postgres", "stop", postgres);
        throw;
    }
    script("test-redis", "stop", redis);
    script("test-postgres", "stop", postgres);
    return failed;
}

}  // namespace

int main(int argc, char** argv) try {
    Settings settings;
    // A core that this process may use, where none is named.
    if (const std::vector<int> allowed = AllowedCores(); !allowed.empty())
        settings.core = allowed.front();
    std::string echoPortFile;
    CLI::App commandLine("Loads ulvaro-server and a bare echo server alike on one core each.", "ulvaro-server-bench");
    commandLine.add_option("--server-program", settings.serverProgram, "ulvaro-server")->required();
    commandLine.add_option("--seconds", settings.seconds, "how long each load runs")->check(CLI::Range(0.5, 60.0));
    commandLine.add_option("--connections", settings.connections, "clients at once")->check(CLI::Range(1, 512));
    commandLine.add_option("--players", settings.players, "accounts in the store")->check(CLI::Range(100, 2'000'000));
    commandLine.add_option("--core", settings.core, "the core that each server is pinned to");
    commandLine.add_option("--rooms", settings.rooms, "duels in the room service")->check(CLI::Range(1, 20'000));
    commandLine.add_option("--events", settings.eventsPerSecond, "events that each player raises a second")
        ->check(CLI::Range(0.1, 40.0));
    commandLine.add_option("--echo", echoPortFile, "be the echo server, writing its port here")->group("");
    std::string webSocketEchoPortFile;
    commandLine.add_option("--ws-echo", webSocketEchoPortFile, "be the WebSocket echo, writing its port here")
        ->group("");
    commandLine.add_option("--listeners", settings.listeners, "listeners held by the realtime database")
        ->check(CLI::Range(100, 100'000));
    std::string only;
    commandLine.add_option("--only", only, "run one part alone: http, rooms, database, leaderboard or nodes")
        ->check(CLI::IsMember({"http", "rooms", "database", "leaderboard", "nodes"}));
    std::vector<int> nodeCounts{1, 2, 4};
    commandLine.add_option("--node-counts", nodeCounts, "the numbers of nodes that the nodes part loads, one first")
        ->delimiter(',')
        ->check(CLI::Range(1, 4));
    std::vector<int> benchCores;
    commandLine
        .add_option("--bench-cores", benchCores,
                    "the cores of the nodes part: one for each node first, the rest shared by HAProxy, Redis, "
                    "PostgreSQL and the clients")
        ->delimiter(',');
    NodeOptions nodeOptions;
    commandLine
        .add_option("--store-connections", nodeOptions.storeConnections,
                    "the pool of PostgreSQL connections of each server or node")
        ->check(CLI::Range(1, 256));
    commandLine
        .add_option("--relay-threads", nodeOptions.relayThreads,
                    "threads of the nodes part's clients of relayed events; by default one on each core that neither "
                    "a node nor Redis has")
        ->check(CLI::Range(0, 64));
    commandLine.add_option("--postgres-settings", nodeOptions.postgresSettings,
                           "PostgreSQL's own settings for the nodes part (\"-c commit_delay=100\")");
    commandLine
        .add_option("--relay-share", settings.relayShare,
                    "the share of the players that raise events while "
                    "the nodes part's other duels stand idle")
        ->check(CLI::Range(0.0, 1.0));
    commandLine
        .add_option("--flood", settings.floodPerSecond,
                    "events that each player raises a second in the nodes "
                    "part's flood")
        ->check(CLI::Range(0.1, 40.0));
    std::string haproxyTemplate = "packaging/haproxy.cfg.in";
    commandLine.add_option("--haproxy-template", haproxyTemplate, "HAProxy's configuration, for the nodes part");
    std::int64_t boardPlayers = 1'000'000;
    commandLine.add_option("--board-players", boardPlayers, "players on the boards of the leaderboard part")
        ->check(CLI::Range(1'000, 5'000'000));
    int boardSamples = 1000;
    commandLine.add_option("--board-samples", boardSamples, "players whose queries the leaderboard part times")
        ->check(CLI::Range(100, 100'000));
    std::string postgresScript = "scripts/test-postgres";
    commandLine.add_option("--postgres-script", postgresScript,
                           "starts and stops a throwaway PostgreSQL cluster for the second store; empty for none");
    std::vector<int> postgresCores;
    commandLine
        .add_option(
            "--postgres-cores", postgresCores,
            "the cores that the HTTP and room parts' PostgreSQL cluster runs on, every process of it; by default "
            "the bench's own")
        ->delimiter(',');
    std::string stores = "both";
    commandLine.add_option("--stores", stores, "the stores to load the server on: both, sqlite or postgresql")
        ->check(CLI::IsMember({"both", "sqlite", "postgresql"}));
    commandLine
        .add_option("--board-players-served", settings.boardPlayers,
                    "made-up players on the boards that the server answers queries from")
        ->check(CLI::Range(100, 5'000'000));
    std::string storeCache;
    commandLine.add_option("--store-cache", storeCache,
                           "a folder that keeps each SQLite store seeded, by its numbers, for the next run");
    CLI11_PARSE(commandLine, argc, argv);
    // Every account of the store has a row on the boards, so that each board caller's reply holds its own place.
    settings.boardPlayers = std::max(settings.boardPlayers, settings.players);
    if (!echoPortFile.empty())
        return Echo(echoPortFile);
    if (!webSocketEchoPortFile.empty())
        return WebSocketEcho(webSocketEchoPortFile);

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("ulvaro-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string data = (folder / "data").string();
    if (only == "nodes") {
        const int available = static_cast<int>(std::thread::hardware_concurrency());
        if (benchCores.empty())
            benchCores = AllowedCores();
        if (std::ranges::any_of(benchCores, [&](int core) { return core < 0 || core >= available; }))
            throw std::runtime_error("A core of --bench-cores is not on this machine");
        if (static_cast<int>(benchCores.size()) < std::ranges::max(nodeCounts) + 1)
            std::cout << "nodes: " << benchCores.size() << " cores, fewer than a node's each and one more; the figures "
                      << "share cores\n";
        const NodeCores cores(benchCores, std::ranges::max(nodeCounts));
        // With the clients on cores of their own.
        Pin(0, cores.clients);
        const std::int64_t failed =
            NodesBench(settings, cores, folder, std::filesystem::path(postgresScript).parent_path().string(),
                       haproxyTemplate, nodeCounts, nodeOptions);
        std::filesystem::remove_all(folder);
        if (failed > 0) {
            std::cerr << "ulvaro-server-bench: " << failed << " of the nodes' logins and relayed events failed\n";
            return 1;
        }
        return 0;
    }
    if (only == "leaderboard") {
        LeaderboardBench(boardPlayers, boardSamples, folder, postgresScript);
        std::filesystem::remove_all(folder);
        return 0;
    }

    const bool withPostgres = !postgresScript.empty() && stores != "sqlite";
    // A figure of requests that failed measures nothing: the run fails with it.
    std::int64_t failed = 0;
    const std::filesystem::path cluster = folder / "postgres";
    if (std::ranges::any_of(postgresCores, [](int core) {
            return core < 0 || core >= static_cast<int>(std::thread::hardware_concurrency());
        }))
        throw std::runtime_error("A core of --postgres-cores is not on this machine");
    if (withPostgres) {
        // Every process of the cluster, its backends forked later among them, inherits the cores of its start.
        const std::vector<int> own = AllowedCores();
        if (!postgresCores.empty())
            Pin(0, postgresCores);
        const int started = std::system(("'" + postgresScript + "' start '" + cluster.string() + "'").c_str());
        Pin(0, own);
        if (started != 0)
            throw std::runtime_error("The PostgreSQL cluster did not start");
    }
    try {
        std::optional<HttpFigures> echoes;
        for (const std::string& store : {std::string("SQLite"), std::string("PostgreSQL")}) {
            if ((store == "PostgreSQL" && !withPostgres) || (store == "SQLite" && stores == "postgresql"))
                continue;
            const std::string database = store == "PostgreSQL" ? FirstLine(cluster / "address") : "";
            const std::string storeData = data + "-" + store;
            const auto seeded = Clock::now();
            // A store seeded before for the same numbers is copied rather than seeded again: a million players take
            // minutes.
            const std::filesystem::path kept =
                storeCache.empty() || !database.empty()
                    ? std::filesystem::path()
                    : std::filesystem::path(storeCache) /
                          (std::to_string(settings.players) + "-" + std::to_string(settings.boardPlayers));
            if (!kept.empty() && std::filesystem::exists(kept)) {
                std::filesystem::copy(kept, storeData, std::filesystem::copy_options::recursive);
            } else {
                RunAdmin(settings, storeData, database, {"seed-players", std::to_string(settings.players)});
                RunAdmin(settings, storeData, database, {"leaderboard", "seed", std::to_string(settings.boardPlayers)});
                // Today's snapshot of the boards, which a server that finds none takes at its start.
                RunAdmin(settings, storeData, database, {"leaderboard", "snapshot"});
                if (!kept.empty())
                    std::filesystem::copy(storeData, kept, std::filesystem::copy_options::recursive);
            }
            std::cout << store << ": seeded " << settings.players << " players and " << settings.boardPlayers
                      << " on the boards in " << std::setprecision(1)
                      << std::chrono::duration<double>(Clock::now() - seeded).count() << " s"
                      << (database.empty()        ? ""
                          : postgresCores.empty() ? "; PostgreSQL itself runs on the bench's cores"
                                                  : "; PostgreSQL itself on cores " + NodeCores::Names(postgresCores))
                      << '\n';
            if (only == "database") {
                DatabaseBench(settings, folder, storeData, database);
                continue;
            }
            if (only == "rooms") {
                RoomBench(settings, folder, storeData, database, true);
                continue;
            }
            // Every client of the bench comes from one address.
            const std::string config = (folder / "http.json").string();
            std::ofstream(config) << R"({"maxConnectionsPerAddress": 100000, "storeConnections": )"
                                  << nodeOptions.storeConnections << "}";
            const StartedServer up = StartServer(settings, settings.core, folder / "port", storeData, config, database);
            const pid_t server = up.pid;
            const unsigned short port = up.port;
            std::cout << "ulvaro-server on core " << settings.core << ", " << settings.connections << " connections, "
                      << settings.seconds << " s a load\n";
            const HttpFigures figures =
                HttpLoads(settings, port, server, false, database.empty() ? 0 : std::stoi(FirstLine(cluster / "pid")));
            failed += figures.logins.failures + figures.writes.failures + figures.boards.failures;
            std::cout << "resident memory of the server: " << ResidentKilobytes(server) / 1024 << " MB with "
                      << settings.players << " players\n";
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);

            if (!echoes) {
                const pid_t echo = StartPinned({std::filesystem::canonical("/proc/self/exe").string(),
                                                "--server-program", "-", "--echo", (folder / "echo-port").string()},
                                               settings.core);
                std::cout << "bare echo on core " << settings.core << ", the same requests:\n";
                echoes = HttpLoads(settings, WaitForPort(folder / "echo-port"), echo, true);
                kill(echo, SIGTERM);
                waitpid(echo, nullptr, 0);
            }
            std::cout << store << " against the bare echo:\n";
            PrintRatio("logins", figures.logins, echoes->logins);
            PrintRatio("user-data writes", figures.writes, echoes->writes);
            PrintRatio("leaderboard queries", figures.boards, echoes->boards);
            if (only == "http")
                continue;
            RoomBench(settings, folder, storeData, database, store == "SQLite");
            if (store == "SQLite")
                DatabaseBench(settings, folder, storeData, database);
        }
    } catch (...) {
        if (withPostgres)
            std::system(("'" + postgresScript + "' stop '" + cluster.string() + "'").c_str());
        throw;
    }
    if (withPostgres)
        std::system(("'" + postgresScript + "' stop '" + cluster.string() + "'").c_str());
    std::filesystem::remove_all(folder);
    if (failed > 0) {
        std::cerr << "ulvaro-server-bench: " << failed << " of the server's requests failed\n";
        return 1;
    }
    return 0;
} catch (const std::exception& failure) {
    std::cerr << "ulvaro-server-bench: " << failure.what() << '\n';
    return 1;
}
