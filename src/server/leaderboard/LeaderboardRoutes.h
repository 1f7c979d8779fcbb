#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/Clock.h"
#include "server/leaderboard/Leaderboard.h"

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
    /// The text of a board's kept top rows as a reply writes it, written once for each set of them.
    struct RenderedTop {
        Leaderboard::TopRows::Rows rows;
        std::shared_ptr<const std::string> text;
    };

    /// The reply's text of the view of `board`.
    std::string ViewText(const Leaderboard::Board& board, const Leaderboard::View& view);

    Database& database;
    const Clock& clock;
    Accounts& accounts;
    DuelLedger& ledger;
    /// The boards' top rows, kept between replies while the store's version of each stands.
    Leaderboard::TopRows tops;
    std::mutex renderedMutex;
    std::unordered_map<Leaderboard::Board, RenderedTop> rendered;
};

}  // namespace Server
