#pragma once

#include "server/Clock.h"

namespace Server {

class Accounts;
class Database;
class Router;

/// The duel players' boards under /leaderboard/v1, for logged-in players. A player writes only their own row, whose
/// name and rank are those of their stored duel record; the boards answer the top, the rows around the caller's own,
/// and the caller's own row.
class LeaderboardRoutes {
public:
    LeaderboardRoutes(Database& database, const Clock& clock, Accounts& accounts)
        : database(database), clock(clock), accounts(accounts) {}

    void AddTo(Router& router);

private:
    Database& database;
    const Clock& clock;
    Accounts& accounts;
};

}  // namespace Server
