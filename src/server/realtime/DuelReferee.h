#pragma once

#include <array>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"
#include "rules/MindBoard.h"
#include "rules/MindPowerup.h"
#include "rules/MindSow.h"
#include "wire/Duel.h"

namespace Server {

class DuelResults;

/// The server's record of the duels played in one room of two, and the judge of every event either player raises in
/// it. It keeps the board as the rules model has it, from the opening stones through every move and powerup, with the
/// turn, the stacks drawn and the barriers both sides reached, and refuses what the rules do not allow at that point:
/// a refused event is not relayed, and ends the duel as its sender's departure. It knows each result from its own
/// record and reports it.
///
/// Seat 0 is the room's first player. The record numbers the sides by seat; a game names its own pits with side
/// `OnlineCatalogue::kOwnSide` and the other's with the other side. The first game is named by the room, a rematch
/// by the room and its number ("Room1234#2").
class DuelReferee {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    /// Two links that drop this close together make the game no contest: the fault is likelier the server's or the
    /// network's than either player's.
    static constexpr std::chrono::milliseconds kTogether{3000};
    /// How long the winner's point rank is awaited before the result is reported without it.
    static constexpr std::chrono::milliseconds kRankWait{10000};

    struct Seat {
        /// The backend's id of the player.
        std::string player;
        /// The room service's id of the link, which the player's actions must name.
        std::string userId;
        /// Of the stones that the player published in its room record.
        PowerupImmunities immunities = 0;
    };

    DuelReferee(std::string room, std::array<Seat, 2> seats, DuelResults* results);

    /// Empty where the event may go on to the other player; else why it is refused.
    std::string Raise(int seat, int code, const Engine::JsonValue& content, TimePoint now);
    /// The seat's player is out of the room: `dropped` where its link failed or fell silent, not where it left, or was
    /// cut for a refused event.
    void Left(int seat, bool dropped, TimePoint now);
    /// The seat's link is gone through the servers' fault and not its player's: its node ended, or the link between
    /// the nodes broke. A game under way has no contest; one decided goes on as after a dropped link.
    void Lost(int seat, TimePoint now);
    void Tick(TimePoint now);
    /// The server stops: a game under way is no contest, and a result that waits for its point rank goes without.
    void Stop(TimePoint now);

    /// The result is known and waits for the winner's point rank, or for the clock.
    bool AwaitsRank() const { return phase == Phase::Decided; }
    /// A game has begun whose result is not reported yet.
    bool Running() const { return phase == Phase::Playing || phase == Phase::Decided; }
    /// The record's board, sides by seat.
    const MindBoard& Board() const { return board; }
    int Games() const { return games; }

    /// What a side's published room record says of its stones.
    static PowerupImmunities ImmunitiesOf(const Engine::JsonValue& playerInfo);

private:
    enum class Phase { Opening, Playing, Decided, Reported };
    enum class Ending { Rules, Forfeit, Departure, Drop };
    struct Held {
        std::string id;
        bool available = true;
    };

    std::string Act(int seat, const Wire::Duel::Action& action, TimePoint now);
    std::string Move(int seat, const Wire::Duel::Move& move, TimePoint now);
    std::string UsePowerup(int seat, const Wire::Duel::PowerupUse& use);
    std::string Draw(int seat, const Wire::Duel::Draw& draw);
    std::string Populate(int seat, const Wire::Duel::Populate& populate);
    std::string Rank(int seat, const Wire::Duel::GameOverRank& rank);
    void Synced(int seat, const std::string& id, TimePoint now);

    /// As the board's victory rule sees it at the start of a turn.
    void CheckEnd(TimePoint now);
    void Decide(int side, Ending how, TimePoint now);
    void Report(std::optional<int> rank);
    void NoContest();
    std::string DuelName() const;
    /// The record's side of a pit that a seat's game names with `playerIndex`.
    static int SideOf(int seat, std::int64_t playerIndex);

    std::string room;
    std::array<Seat, 2> seats;
    DuelResults* results;

    MindSow sow;
    MindFreeTurnRule freeTurn;
    MindCaptureRule capture;

    Phase phase = Phase::Opening;
    int games = 0;
    int singular = 0;
    MindBoard board;
    bool tiePending = false;
    std::array<std::vector<Held>, 2> stacks;
    std::array<bool, 2> present{true, true};
    /// For each seat, the barriers that it has reached and the other not yet, oldest first.
    std::array<std::deque<std::string>, 2> barriers;

    int winner = 0;
    Ending ending = Ending::Rules;
    TimePoint decidedAt{};
};

}  // namespace Server
