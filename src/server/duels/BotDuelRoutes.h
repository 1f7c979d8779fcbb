#pragma once

#include <chrono>

#include "server/Clock.h"

namespace Server {

class Accounts;
class DuelLedger;
class Router;

/// The backend's routes of duels against a bot: a ticket for a duel that a search ended in, or for a bot's rematch,
/// and the duel's result from its record, replayed by the rules. One result is taken for each ticket.
class BotDuelRoutes {
public:
    /// The least time that one sowing takes the game to show, by default.
    static constexpr std::chrono::milliseconds kLeastSowing{400};
    /// A ticket whose result has not come in this long is no longer answered; its charge stands.
    static constexpr std::chrono::hours kLongestDuel{2};

    BotDuelRoutes(const Clock& clock, Accounts& accounts, DuelLedger& ledger,
                  std::chrono::milliseconds leastSowing = kLeastSowing)
        : clock(clock), accounts(accounts), ledger(ledger), leastSowing(leastSowing) {}

    void AddTo(Router& router);

private:
    const Clock& clock;
    Accounts& accounts;
    DuelLedger& ledger;
    std::chrono::milliseconds leastSowing;
};

}  // namespace Server
