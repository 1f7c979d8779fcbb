#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/Logging.h"
#include "server/http/HttpServer.h"
#include "server/payments/DevPaymentRoutes.h"
#include "server/realtime/RealtimeEndpoint.h"

namespace Server {

struct ServerOptions {
    /// host:port; port 0 takes a free one.
    std::string listen = "127.0.0.1:47300";
    /// Where the port taken is written once the server listens.
    std::string portFile;
    std::string dataFolder;
    /// A postgresql:// address; else the store is an SQLite file in the data folder.
    std::string database;
    /// The most connections that a PostgreSQL store holds open at once.
    std::size_t storeConnections = 16;
    /// host:port of the Redis that the nodes on one PostgreSQL store share; none for a server alone.
    std::string redis;
    /// How the nodes that share Redis keep it.
    struct Nodes {
        /// Before every key and channel in Redis, so that two groups of nodes on one Redis never meet.
        std::string prefix = "ulvaro:";
        /// How often a node says that it lives, and how long one not heard has ended.
        std::chrono::milliseconds beat{1000};
        std::chrono::milliseconds lapse{5000};
    } nodes;
    /// A JSON file of settings: limits, and the certificate and key that listening off loopback needs.
    std::string configFile;
    /// Ends the server after this many seconds with no request and no connection; 0 never.
    int idleExitSeconds = 0;
    /// How long the duels under way may play on after SIGTERM, before the server stops them as no contest.
    int drainSeconds = 300;
    /// Fixes the time that the server's time function answers, for tests.
    std::optional<std::int64_t> fixedTime;

    /// Serves the payment service of development runs, answering as `devSmsOutcomes` say.
    bool devPayments = false;
    std::vector<DevSmsOutcome> devSmsOutcomes = DefaultDevSmsOutcomes();

    Limits limits;
    RealtimeSettings realtime;
    /// A JSON file whose top-level members the realtime database takes over what it holds, before it serves.
    std::string seedDatabase;
    /// The words, one a line, that the profanity service masks and that no stored name may consist of.
    std::string profanityWords;
    /// The country that the lookup answers for this machine and private networks; none where empty.
    std::string defaultCountry;
    /// A CSV table of address ranges and their countries, for the country lookup.
    std::string geoRanges;
    std::string certificateFile;
    std::string keyFile;
    /// The least time that a bot duel's record takes for each sowing, counted from its ticket.
    std::chrono::milliseconds leastBotSowing{400};
    /// Where the log goes, and when its file rotates.
    LogSettings log;
};

/// Reads the settings file into the options; throws with the file's name and the reason.
void ReadConfigFile(ServerOptions& options);

}  // namespace Server
