#pragma once

#include <array>
#include <string>

namespace Server {

/// Where the room service reports the duels between people that it referees, so that ranks, wins and losses follow
/// from what the server saw and never from what a client says. A duel is named by its room; the sides are the
/// players' backend ids, in the room's order.
///
/// Every call comes on the room service's thread, and returns once what it reports is kept: a client that reads its
/// rank after the call finds the new value.
class DuelResults {
public:
    static constexpr int kNoWinner = -1;

    virtual ~DuelResults() = default;

    /// Both players are in and the duel's first move may come: each side stands charged as if it had lost.
    virtual void Began(const std::string& duel, const std::array<std::string, 2>& players) = 0;
    /// The duel ended by the rules, by a forfeit or by one side's departure. `winner` is 0 or 1, `pointRank` the
    /// winner's point rank from 0 to 5.
    virtual void Won(const std::string& duel, int winner, int pointRank) = 0;
    /// Nobody won: the server stopped or failed, or both links dropped together. Every charge is refunded and nothing
    /// is paid.
    virtual void NoContest(const std::string& duel) = 0;
};

}  // namespace Server
