#pragma once

#include "server/Clock.h"
#include "server/ServerOptions.h"
#include "server/backend/BackendRoutes.h"
#include "server/duels/BotDuelRoutes.h"
#include "server/geo/GeoRoutes.h"
#include "server/leaderboard/LeaderboardRoutes.h"
#include "server/payments/DevPaymentRoutes.h"
#include "server/services/GameServicesRoutes.h"

namespace Server {

class Database;
class DuelLedger;
class Router;

/// The services that the server answers over HTTP on one store, set up as its options say, with what they keep
/// between requests. The operators' routes and the sockets' upgrades are the server's own.
class ServiceRoutes {
public:
    /// Reads the list of masked words and the country ranges that the options name.
    ServiceRoutes(Database& database, const Clock& clock, const Clock& serverTime, DuelLedger& ledger,
                  const ServerOptions& options);

    /// Adds every service's routes; the payments of development runs only where the options ask for them.
    void AddTo(Router& router);

    Accounts& GetAccounts() { return backend.GetAccounts(); }
    GameServicesRoutes& GameServices() { return gameServices; }
    /// Counts the accounts made and the events of each player's minute in `counters`, which every node shares; before
    /// the first request.
    void ShareLimitsThrough(SharedCounters& counters) {
        backend.ShareLimitsThrough(counters);
        gameServices.ShareLimitsThrough(counters);
    }

private:
    BackendRoutes backend;
    BotDuelRoutes botDuels;
    GameServicesRoutes gameServices;
    LeaderboardRoutes leaderboards;
    GeoLookup geo;
    DevPaymentRoutes devPayments;
    bool servesDevPayments;
};

}  // namespace Server
