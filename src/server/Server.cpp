#include "server/Server.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>

#include "engine/base/Log.h"
#include "server/Logging.h"
#include "server/Secrets.h"
#include "server/ServiceRoutes.h"
#include "server/duels/DuelLedger.h"
#include "server/http/CertificateReload.h"
#include "server/http/Metrics.h"
#include "server/http/Router.h"
#include "server/leaderboard/Leaderboard.h"
#include "server/nodes/Counters.h"
#include "server/nodes/Heartbeats.h"
#include "server/nodes/Links.h"
#include "server/nodes/NodeRooms.h"
#include "server/nodes/Redis.h"
#include "server/realtime/DatabaseEndpoint.h"
#include "server/realtime/DatabaseFeed.h"
#include "server/realtime/DuelResults.h"
#include "server/realtime/RealtimeEndpoint.h"
#include "server/store/Database.h"

namespace Server {

namespace {

using tcp = boost::asio::ip::tcp;

constexpr int kWorkers = 32;
/// How long a node that drains keeps serving after /ready first says so: the balancer checks every half second and
/// takes a node out after two failures (packaging/haproxy.cfg.in).
constexpr auto kOutOfRotation = std::chrono::seconds(2);
/// How long a stopping node waits for the answers that it owes.
constexpr auto kAnswersOwed = std::chrono::seconds(3);

tcp::endpoint ParseEndpoint(const std::string& listen) {
    const std::size_t colon = listen.rfind(':');
    if (colon == std::string::npos)
        throw std::runtime_error("--listen needs host:port, not " + listen);
    std::string host = listen.substr(0, colon);
    if (host.starts_with('[') && host.ends_with(']'))
        host = host.substr(1, host.size() - 2);
    const std::string port = listen.substr(colon + 1);
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, error);
    if (error)
        throw std::runtime_error("--listen has no address that reads: " + host);
    std::size_t used = 0;
    const int number = port.empty() ? -1 : std::stoi(port, &used);
    if (used != port.size() || number < 0 || number > 65535)
        throw std::runtime_error("--listen has a bad port: " + port);
    return {address, static_cast<unsigned short>(number)};
}

/// Writes the port whole or not at all, so that a reader never sees half of it.
void WritePortFile(const std::string& path, unsigned short port) {
    const std::string partial = path + ".partial";
    {
        std::ofstream file(partial, std::ios::trunc);
        file << port << '\n';
        if (!file.flush())
            throw std::runtime_error("Cannot write the port file " + path);
    }
    std::filesystem::rename(partial, path);
}

}  // namespace

std::unique_ptr<Database> OpenStore(const ServerOptions& options) {
    if (!options.database.empty())
        return OpenDatabase(options.database, options.storeConnections);
    return OpenDatabase((std::filesystem::path(options.dataFolder) / "server.db").string());
}

namespace {

/// The name of this server among those that share a PostgreSQL store, kept in its data folder so that its next run
/// knows what its last one began. An SQLite store has one server, which needs none.
std::string ServerName(const ServerOptions& options) {
    if (options.database.empty())
        return "";
    const std::filesystem::path file = std::filesystem::path(options.dataFolder) / "server-name";
    std::string name;
    std::ifstream(file) >> name;
    if (name.empty()) {
        std::filesystem::create_directories(options.dataFolder);
        name = Secrets::MakeHexId(8);
        std::ofstream(file) << name << '\n';
    }
    return name;
}

/// Holds an SQLite store for this process alone: two servers writing one file would each keep a cache of its own, and
/// believe it was the only one. The lock is taken beside the file itself, wherever links lead, and goes with the
/// process, however it ends.
class StoreLock {
public:
    explicit StoreLock(const std::filesystem::path& store) {
        const std::filesystem::path folder = std::filesystem::weakly_canonical(store).parent_path();
        const std::string path = (folder / "server.lock").string();
        descriptor = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (descriptor < 0)
            throw std::runtime_error("Cannot open " + path);
        if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            close(descriptor);
            throw std::runtime_error("Another server already keeps its store in " + folder.string() +
                                     ": stop it first, or give this one a data folder of its own");
        }
    }
    ~StoreLock() { close(descriptor); }
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

private:
    int descriptor = -1;
};

/// The store's folder and files are the server's alone: they hold every player's data.
void KeepPrivate(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    for (const char* name : {"server.db", "server.db-wal", "server.db-shm"}) {
        std::error_code absent;
        fs::permissions(folder / name, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                        absent);
    }
}

}  // namespace

namespace {

Engine::JsonValue ReadSeed(const std::string& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    if (!in)
        throw std::runtime_error("Cannot read the database seed " + file);
    return Engine::JsonValue::Parse(text.str());
}

/// What a balancer and a scraper ask, without a token and without a word of any player: /health while the process
/// answers, /ready while the store does too and the server is not draining, and /metrics. `sample` reads the gauges on
/// the network thread, where what they count lives.
void AddOperatorRoutes(Router& router, boost::asio::io_context& io, Database& database, Metrics& metrics,
                       const std::atomic<bool>& draining, std::function<void()> sample) {
    router.Add("GET", "/health", kPublic, [](const Request&) {
        return Reply{200, R"({"status":"up"})", "application/json"};
    });
    router.Add("GET", "/ready", kPublic, [&database, &draining](const Request&) {
        // A balancer sends a server that drains no new player; those that it has finish what they do.
        if (draining)
            return Reply{503, R"({"status":"draining"})", "application/json"};
        try {
            database.Check();
        } catch (const std::exception& failure) {
            Engine::Log::Warning(std::string("Not ready: ") + failure.what());
            return Reply{503, R"({"status":"the store cannot be reached"})", "application/json"};
        }
        return Reply{200, R"({"status":"ready"})", "application/json"};
    });
    router.Add("GET", "/metrics", kPublic, [&io, &metrics, sample = std::move(sample)](const Request&) {
        auto sampled = std::make_shared<std::promise<void>>();
        std::future<void> done = sampled->get_future();
        boost::asio::post(io, [&sample, sampled] {
            sample();
            sampled->set_value();
        });
        // A network thread that is gone or stuck leaves the gauges as they were last read.
        done.wait_for(std::chrono::seconds(1));
        return Reply{200, metrics.Text(), "text/plain; version=0.0.4; charset=utf-8"};
    });
}

}  // namespace

namespace {

/// Whether this node is the first in the hour to check the boards' counts; a Redis that cannot say leaves it to check.
bool FirstToCheckTheBoard(Redis& redis, const std::string& prefix, const std::string& node) {
    try {
        const RedisReply taken = redis.Call({"SET", prefix + "board-check", node, "NX", "PX",
                                             std::to_string(std::chrono::milliseconds(std::chrono::hours(1)).count())});
        if (taken.IsNil()) {
            Engine::Log::Info("Another node checked the boards' counts within the hour");
            return false;
        }
    } catch (const RedisError& failure) {
        Engine::Log::Warning(
            std::string("Checking the boards' counts, for Redis cannot say whether another node did: ") +
            failure.what());
    }
    return true;
}

}  // namespace

/// Takes as many descriptors as the system allows this process: every connection holds one.
void RaiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max)
        return;
    const rlim_t before = limit.rlim_cur;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) == 0)
        Engine::Log::Info("Descriptors raised from " + std::to_string(before) + " to " +
                          std::to_string(limit.rlim_cur));
}

int Run(const ServerOptions& options) {
    const LogOutput log(options.log);

    RaiseDescriptorLimit();
    const tcp::endpoint endpoint = ParseEndpoint(options.listen);
    std::unique_ptr<boost::asio::ssl::context> tls;
    if (!options.certificateFile.empty()) {
        tls = std::make_unique<boost::asio::ssl::context>(boost::asio::ssl::context::tls_server);
        tls->set_options(boost::asio::ssl::context::no_sslv2 | boost::asio::ssl::context::no_sslv3 |
                         boost::asio::ssl::context::no_tlsv1 | boost::asio::ssl::context::no_tlsv1_1);
        tls->use_certificate_chain_file(options.certificateFile);
        tls->use_private_key_file(options.keyFile, boost::asio::ssl::context::pem);
    } else if (!endpoint.address().is_loopback()) {
        // Tokens and device keys would cross the network in the clear.
        throw std::runtime_error("Listening off loopback needs a certificate and key in the settings file (tls)");
    }

    if (!options.redis.empty() && options.database.empty())
        throw std::runtime_error("Nodes share a PostgreSQL store: --redis needs --database");

    // Whatever the server makes is its own to read.
    umask(0077);
    std::optional<StoreLock> storeLock;
    if (options.database.empty()) {
        KeepPrivate(options.dataFolder);
        storeLock.emplace(std::filesystem::path(options.dataFolder) / "server.db");
    }
    const std::unique_ptr<Database> database = OpenStore(options);
    Metrics metrics;
    Clock clock;
    Clock serverTime;
    if (options.fixedTime)
        serverTime.Fix(*options.fixedTime);

    // Ranks, highest ranks, wins and losses move only through the ledger. The duels that the last run of this server
    // left unsettled had no contest: their charges are refunded before anyone asks for a rank. Those of other servers
    // on the same store run on.
    DuelLedger ledger(*database, clock, ServerName(options));
    if (const int settled = ledger.SettleAbandoned(); settled > 0)
        Engine::Log::Info("Settled " + std::to_string(settled) + " duels of the last run as no contest");

    Router router;
    router.CountIn(metrics);
    ServiceRoutes services(*database, clock, serverTime, ledger, options);
    services.AddTo(router);
    // Declared before the network's context, so that the sockets that it drops on the way out find their rooms.
    RealtimeEndpoint realtime(services.GetAccounts(), options.realtime, &ledger);
    DatabaseEndpoint realtimeDatabase(services.GetAccounts(), *database, serverTime,
                                      DatabaseEndpointSettings{.silence = options.realtime.silence,
                                                               .maxConnections = options.realtime.maxConnections});
    // The games that the lobby's rooms declare are joined on the room service by those rooms' members alone.
    realtimeDatabase.Service().UseInvitations(&realtime.Service().Invitations());
    realtimeDatabase.CountIn(metrics);
    if (!options.seedDatabase.empty())
        realtimeDatabase.Seed(ReadSeed(options.seedDatabase));

    boost::asio::io_context io(1);
    // Workers mostly wait for the store, whose commits they share.
    boost::asio::thread_pool workers(kWorkers);
    // Nodes on one store share Redis: each says that it lives there, and the limits are counted there.
    std::optional<Redis> redis;
    std::optional<SharedCounters> counters;
    std::optional<RedisSearches> sharedSearches;
    // The searches let go of the shared record before it goes, while the links that the network's context drops on its
    // way out still end their searches.
    struct LetsGoOfSearches {
        explicit LetsGoOfSearches(Searches& searches) : searches(searches) {}
        LetsGoOfSearches(const LetsGoOfSearches&) = delete;
        LetsGoOfSearches& operator=(const LetsGoOfSearches&) = delete;
        LetsGoOfSearches(LetsGoOfSearches&&) = delete;
        LetsGoOfSearches& operator=(LetsGoOfSearches&&) = delete;
        ~LetsGoOfSearches() { searches.ShareThrough(nullptr); }
        Searches& searches;
    } const letsGoOfSearches(ledger.Searches());
    std::optional<NodeHeartbeats> heartbeats;
    std::optional<SharedLinks> links;
    std::optional<NodeRooms> nodeRooms;
    if (!options.redis.empty()) {
        redis.emplace(io.get_executor(), RedisSettings{.address = options.redis});
        counters.emplace(*redis, options.nodes.prefix);
        services.ShareLimitsThrough(*counters);
        // A duel against a bot may follow a search that waited in a room of another node.
        sharedSearches.emplace(*redis, options.nodes.prefix);
        ledger.Searches().ShareThrough(&*sharedSearches);
        const HeartbeatSettings beats{
            .beat = options.nodes.beat, .lapse = options.nodes.lapse, .prefix = options.nodes.prefix};
        heartbeats.emplace(io.get_executor(), *redis, ServerName(options), beats);
        links.emplace(io.get_executor(), *redis, heartbeats->Run(), beats);
        // A room is its maker's node's; members whose links are elsewhere reach it through Redis.
        nodeRooms.emplace(io.get_executor(), *redis, realtime.Service(), heartbeats->Name(), heartbeats->Run(),
                          NodeRoomsSettings{.prefix = options.nodes.prefix});
        realtime.Service().RelayThrough(&*nodeRooms);
        nodeRooms->JudgeGamesAfter(
            [&tree = realtimeDatabase.Service()](std::function<void()> then) { tree.Fresh(std::move(then)); });
        nodeRooms->Start();
        // What the links of a node that ended held for their end, the node that claims its work runs: its duels had no
        // contest, unless it came back and settled them itself.
        heartbeats->WhenNodeEnds([&](const std::string& node, const std::string& run, const std::string& current,
                                     bool claimed) {
            boost::asio::post(
                io, [&nodeRooms, node, run, current, claimed] { nodeRooms->NodeEnded(node, run, current, claimed); });
            if (!claimed)
                return;
            realtimeDatabase.CarryOutFor(node, run);
            const std::vector<std::string> alive = heartbeats->Alive();
            if (std::ranges::find(alive, node) != alive.end())
                return;
            boost::asio::post(workers, [&ledger, node] {
                if (const int settled = ledger.SettleAbandonedBy(node); settled > 0)
                    Engine::Log::Info("Settled " + std::to_string(settled) + " duels of node " + node +
                                      " as no contest");
            });
        });
        // A node seen for the first time may be back as a later run than one that this node never saw end.
        heartbeats->WhenNodeSeen([&](const std::string& node, const std::string& run) {
            boost::asio::post(io, [&nodeRooms, node, run] { nodeRooms->NodeSeen(node, run); });
        });
        realtimeDatabase.HoldAs(heartbeats->Name(), heartbeats->Run());
        heartbeats->Start();
        Engine::Log::Info("Node " + heartbeats->Name() + " shares Redis at " + options.redis);
    } else {
        realtimeDatabase.HoldAs(ServerName(options), Secrets::MakeHexId(8));
    }
    boost::asio::ssl::context* liveTls = tls.get();
    HttpServer server(io, workers, router, options.limits, endpoint, std::move(tls));
    // The connections of each address are counted with the other nodes' too. The count goes before the network's
    // context, whose connections are dropped last, so the server lets go of it first.
    struct LetsGoOfLinks {
        explicit LetsGoOfLinks(HttpServer& server) : server(server) {}
        LetsGoOfLinks(const LetsGoOfLinks&) = delete;
        LetsGoOfLinks& operator=(const LetsGoOfLinks&) = delete;
        LetsGoOfLinks(LetsGoOfLinks&&) = delete;
        LetsGoOfLinks& operator=(LetsGoOfLinks&&) = delete;
        ~LetsGoOfLinks() { server.CountLinksAcross(nullptr); }
        HttpServer& server;
    } const letsGoOfLinks(server);
    if (links) {
        server.CountLinksAcross(&*links);
        links->Start();
    }
    server.ReadsAtOnce(database->ReadsAtOnce());
    server.CheckTokensWith([&](const Request& request) {
        try {
            services.GetAccounts().Logins().Authenticate(request);
            return true;
        } catch (const Refusal&) {
        }
        try {
            services.GameServices().SignIns().Authenticate(request);
            return true;
        } catch (const Refusal&) {
        }
        return false;
    });
    realtime.Service().WatchSearches(ledger.Searches());
    // A renewed certificate is read on SIGHUP, which does not end the server, or when its file changes.
    CertificateReload certificates(io, liveTls, options.certificateFile, options.keyFile);
    server.HandUpgrades(realtime);
    // Nodes hear one another's changes to the realtime tree through Redis; servers that share a PostgreSQL store
    // without it find them at their next look.
    realtimeDatabase.Start(io.get_executor(),
                           redis ? std::make_unique<RedisDatabaseFeed>(*redis, options.nodes.prefix) : nullptr,
                           !options.database.empty());
    // The feed's and the writer's threads post to the network's context, and so end before it does.
    struct StopsFeed {
        explicit StopsFeed(DatabaseEndpoint& endpoint) : endpoint(endpoint) {}
        StopsFeed(const StopsFeed&) = delete;
        StopsFeed& operator=(const StopsFeed&) = delete;
        StopsFeed(StopsFeed&&) = delete;
        StopsFeed& operator=(StopsFeed&&) = delete;
        ~StopsFeed() { endpoint.Stop(); }
        DatabaseEndpoint& endpoint;
    } const stopsFeed(realtimeDatabase);
    server.HandUpgrades(realtimeDatabase);
    server.CountIn(metrics);
    std::atomic<bool> draining = false;
    AddOperatorRoutes(router, io, *database, metrics, draining, [&] {
        metrics.Set(Metrics::Gauge::Draining, draining ? 1 : 0);
        metrics.Set(Metrics::Gauge::HttpConnections, server.OpenConnections());
        metrics.Set(Metrics::Gauge::RoomLinks, static_cast<double>(realtime.OpenConnections()));
        metrics.Set(Metrics::Gauge::DatabaseLinks, static_cast<double>(realtimeDatabase.OpenConnections()));
        metrics.Set(Metrics::Gauge::Rooms, static_cast<double>(realtime.Service().Rooms()));
        metrics.Set(Metrics::Gauge::Listeners, static_cast<double>(realtimeDatabase.Service().Listeners()));
        metrics.Set(Metrics::Gauge::WalBytes, static_cast<double>(database->LogBytes().value_or(0)));
    });
    Engine::Log::Info("Listening on port " + std::to_string(server.Port()) +
                      (options.certificateFile.empty() ? "" : " with TLS") + " with the store in " +
                      std::string(database->Kind()));
    if (!options.portFile.empty())
        WritePortFile(options.portFile, server.Port());

    // The boards' counts are checked against a recount while the server already serves: a million rows take seconds.
    // Of nodes that share a store, the first to start in an hour checks them for all.
    boost::asio::post(workers, [&] {
        try {
            if (redis && !FirstToCheckTheBoard(*redis, options.nodes.prefix, heartbeats->Name()))
                return;
            Leaderboard::CheckCounts(*database);
        } catch (const std::exception& failure) {
            Engine::Log::Error(std::string("The leaderboard's counts could not be checked: ") + failure.what());
        }
    });
    // The boards' daily snapshot, taken on a worker soon after 00:00 UTC, or at the start of a server that missed it.
    std::atomic<bool> snapshotting = false;
    boost::asio::steady_timer snapshotTimer(io);
    std::function<void()> watchSnapshot = [&] {
        if (!snapshotting.exchange(true)) {
            boost::asio::post(workers, [&] {
                try {
                    Leaderboard::SnapshotIfDue(*database, clock.Now());
                } catch (const std::exception& failure) {
                    Engine::Log::Error(std::string("The leaderboard's snapshot failed: ") + failure.what());
                }
                snapshotting = false;
            });
        }
        snapshotTimer.expires_after(std::chrono::minutes(1));
        snapshotTimer.async_wait([&](const boost::system::error_code& error) {
            if (!error)
                watchSnapshot();
        });
    };
    watchSnapshot();

    RoomService& rooms = realtime.Service();
    // Behind a balancer, the answers that a stopping node owes, and what it tells the rooms of other nodes, are written
    // before it goes, a few seconds at most.
    boost::asio::steady_timer answersOwed(io);
    std::function<void(std::chrono::steady_clock::time_point)> stopWhenAnswered =
        [&](std::chrono::steady_clock::time_point until) {
            const bool owed = server.Answering() > 0 || (nodeRooms && nodeRooms->Sending() > 0);
            if (!owed || std::chrono::steady_clock::now() >= until)
                return io.stop();
            answersOwed.expires_after(std::chrono::milliseconds(10));
            answersOwed.async_wait([&, until](const boost::system::error_code& error) {
                if (!error)
                    stopWhenAnswered(until);
            });
        };
    const auto stop = [&] {
        rooms.StopDuels(std::chrono::steady_clock::now());
        // The duels of this node's links in rooms of other nodes have no contest there either.
        if (nodeRooms)
            nodeRooms->Stop();
        server.Stop();
        snapshotTimer.cancel();
        if (!redis)
            return io.stop();
        stopWhenAnswered(std::chrono::steady_clock::now() + kAnswersOwed);
    };
    // The room service's clock; after SIGTERM it also watches for the last duel's end. A duel that ended in the drain
    // leaves its games a while to store what it changed, their ranks and board rows, before the server goes.
    constexpr auto kResultsGrace = std::chrono::seconds(10);
    std::optional<std::chrono::steady_clock::time_point> drainUntil;
    // A node that drains serves on until its balancer has surely taken it out, so that no player that the balancer
    // still sends it finds the door shut.
    std::chrono::steady_clock::time_point outOfRotation{};
    bool duelsInDrain = false;
    std::optional<std::chrono::steady_clock::time_point> graceUntil;
    boost::asio::steady_timer roomClock(io);
    std::function<void()> tickRooms = [&] {
        roomClock.expires_after(std::chrono::milliseconds(250));
        roomClock.async_wait([&](const boost::system::error_code& error) {
            if (error)
                return;
            const auto now = std::chrono::steady_clock::now();
            rooms.Tick(now);
            // The links of this node's whose rooms on other nodes play a duel play on too: their duels are those
            // nodes'.
            const std::size_t running = rooms.RunningDuels() + (nodeRooms ? nodeRooms->LinksInDuelsElsewhere() : 0);
            if (drainUntil && running == 0 && duelsInDrain && !graceUntil)
                graceUntil = std::min(now + kResultsGrace, *drainUntil);
            const bool ended = running == 0 && (!graceUntil || now >= *graceUntil);
            if (drainUntil && now >= outOfRotation && (ended || now >= *drainUntil)) {
                Engine::Log::Info(running == 0 ? "Stopping: every duel has ended"
                                               : "Stopping: the duels that still run are no contest");
                return stop();
            }
            tickRooms();
        });
    };
    tickRooms();

    boost::asio::signal_set signals(io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int signal) {
        if (error)
            return;
        if (signal == SIGINT) {
            Engine::Log::Info("Stopping");
            return stop();
        }
        // A stop for a deploy: the running duels end first, and no new one begins.
        Engine::Log::Info("Stopping once the duels under way have ended, in " + std::to_string(options.drainSeconds) +
                          " s at most");
        rooms.Drain();
        draining = true;
        drainUntil = std::chrono::steady_clock::now() + std::chrono::seconds(options.drainSeconds);
        if (redis) {
            server.CloseAfterEachAnswer();
            outOfRotation = std::chrono::steady_clock::now() + kOutOfRotation;
        }
        duelsInDrain = rooms.RunningDuels() + (nodeRooms ? nodeRooms->LinksInDuelsElsewhere() : 0) > 0;
        signals.async_wait([&](const boost::system::error_code& again, int) {
            if (!again) {
                Engine::Log::Info("Stopping at once");
                stop();
            }
        });
    });

    boost::asio::steady_timer idle(io);
    std::function<void()> watchIdle = [&] {
        idle.expires_after(std::chrono::seconds(1));
        idle.async_wait([&](const boost::system::error_code& error) {
            if (error)
                return;
            const auto quiet = std::chrono::steady_clock::now() - server.LastRequest();
            if (server.OpenConnections() == 0 && realtime.OpenConnections() == 0 &&
                realtimeDatabase.OpenConnections() == 0 && quiet > std::chrono::seconds(options.idleExitSeconds)) {
                Engine::Log::Info("Stopping after a quiet while");
                return stop();
            }
            watchIdle();
        });
    };
    if (options.idleExitSeconds > 0)
        watchIdle();

    io.run();
    // The writes in flight finish before the store closes.
    workers.join();
    return EXIT_SUCCESS;
}

}  // namespace Server
