#pragma once

#include "server/Clock.h"

namespace Server {

class Accounts;
class Database;
class DuelLedger;
class Router;

/// The duel players' boards under /leaderboard/v1, for logged-in players. A player writes only their own row, whose
/// name is that of their stored duel record and whose rank, wins and losses are those that the ledger keeps; the
/// boards answer the top, the rows around the caller's own, and the caller's own row.
class LeaderboardRoutes {
public:
    LeaderboardRoutes(Database& database, const Clock& clock, Accounts& accounts, DuelLedger& ledger)
        : database(database), clock(clock), accounts(accounts), ledger(ledger) {}

    void AddTo(Router& router);

private:
    Database& database;
    const Clock& clock;
    Accounts& accounts;
    DuelLedger& ledger;
};

}  // namespace Server
