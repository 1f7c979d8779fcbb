#pragma once

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "server/Clock.h"
#include "server/duels/Searches.h"
#include "server/realtime/DuelResults.h"

namespace Server {

class Database;
class Sql;

/// A player's duel rank, highest rank, wins and losses, as the server keeps them.
struct Standing {
    std::int64_t rank = 0;
    std::int64_t maxRank = 0;
    std::int64_t wins = 0;
    std::int64_t losses = 0;

    bool operator==(const Standing&) const = default;
};

/// The ledger of duels, through which every rank, highest rank, win and loss changes. The start of a duel charges
/// each player what a loss costs, at once, so that a duel left unfinished stays lost; a win refunds the winner's charge
/// and adds the reward of its point rank; a duel without a contest refunds both. Each duel is settled once.
///
/// The duel record's `dp_r` and `dp_mR` in the player's user data, and the player's row on the boards, follow the
/// standing in the transaction that moves it. A player who has none yet stands at what their user data held before the
/// server kept standings, or at 0.
class DuelLedger final : public DuelResults {
public:
    /// A duel against a bot has one player; the other side is this.
    static inline const std::string kBotSide;

    /// `server` names the server whose rooms begin the duels, where several serve one store; its next run settles
    /// what the last one left open.
    DuelLedger(Database& database, const Clock& clock, std::string server = "")
        : database(database), clock(clock), server(std::move(server)) {}

    void Began(const std::string& duel, const std::array<std::string, 2>& players) override;
    void Won(const std::string& duel, int winner, int pointRank) override;
    void NoContest(const std::string& duel) override;

    /// Settles as no contest every duel between people that this server began and never settled: its last run has
    /// gone. Another server's on the same store run on. Duels against a bot are the game's to end, and stay open.
    /// Gives how many it settled.
    int SettleAbandoned();
    /// The same for another server of the store, whose run has ended.
    int SettleAbandonedBy(const std::string& other);

    /// A duel begun and not settled yet.
    struct OpenDuel {
        std::array<std::string, 2> players;
        std::int64_t beganAt = 0;
    };
    std::optional<OpenDuel> Open(const std::string& duel);
    bool IsOpen(const std::string& duel) { return Open(duel).has_value(); }
    /// Settles the duel's open round with a winner, as `Won` does; gives false where it was settled already.
    bool Settle(const std::string& duel, int winner, int pointRank);
    /// Whether the player is in a duel that was begun and is not settled yet.
    bool IsInPlay(const std::string& player);

    /// The room service's searches and links, which the ledger's users ask about.
    Server::Searches& Searches() { return searches; }

    /// The player's standing, as its own transaction reads it.
    Standing Of(const std::string& player);
    /// The same inside the caller's transaction.
    static Standing Read(Sql& sql, const std::string& player);
    /// The same, held against every other writer of it until the transaction ends.
    static Standing Lock(Sql& sql, const std::string& player, std::int64_t now);
    /// The standings of a duel's two sides, each held as `Lock` holds it, with what their stores will write.
    static std::array<Standing, 2> LockBoth(Sql& sql, const std::array<std::string, 2>& players, std::int64_t now);
    /// Stores the standing, the duel record's keys and the board row that mirror it, inside the caller's transaction.
    static void Store(Sql& sql, const std::string& player, const Standing& standing, std::int64_t now);

    /// How often the player's standing has moved in this process; a reader that sees a value it did not expect may
    /// wait for the next move.
    std::uint64_t Moves(const std::string& player);
    /// Waits until the player's standing has moved in this process since `seen`, for at most `longest`, since another
    /// process on the same store moves it unseen. Gives false at once, without waiting, where another request of the
    /// same player already waits, or too many of all players' do.
    bool WaitForMove(const std::string& player, std::uint64_t seen, std::chrono::milliseconds longest);

    /// Requests that may wait for a move at once, so that a crowd of them never holds the server's workers.
    static constexpr int kMostWaiting = 8;

private:
    /// Settles the duel's open round: `winner` 0 or 1, or none for no contest. Gives whether there was one.
    bool SettleRound(const std::string& duel, std::optional<int> winner, int pointRank);
    /// Charges both sides and keeps the round, in a transaction of its own; `began` says whether it did.
    void BeginIn(const std::string& duel, const std::array<std::string, 2>& players, std::int64_t now, bool& began);
    void Moved(const std::string& player);

    Database& database;
    const Clock& clock;
    std::string server;
    Server::Searches searches;

    std::mutex moveMutex;
    std::condition_variable moved;
    std::map<std::string, std::uint64_t> moves;
    std::map<std::string, int> waiting;
    int waitingTotal = 0;
};

}  // namespace Server
