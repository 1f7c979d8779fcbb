/*
 * Follows the duels of one room from what its two seats raise, and decides which events stand.
 * Raise sorts an event: barriers go to Synced, actions through Act to the handler for their
 * record, whose returned text is empty for an accepted event and otherwise the reason for its
 * refusal. The handlers share one board, one phase and the seats' stacks. The phase runs from
 * Opening through Playing and Decided to Reported, and a rematch that both seats ask for leads
 * back to Opening. Time comes in only as an argument, so a wait for a point rank ends by the clock
 * only if Tick keeps being called.
 */
#include "server/realtime/DuelReferee.h"

#include <algorithm>
#include <variant>

#include "engine/base/Log.h"
#include "engine/base/Overloaded.h"
#include "rules/OnlineCatalogue.h"
#include "server/realtime/DuelResults.h"

namespace Server {

namespace Duel = Wire::Duel;
namespace Catalogue = OnlineCatalogue;
using Engine::JsonValue;

namespace {

using Engine::Overloaded;

// Counts for each seat by itself: a 65th unmatched barrier pushes out that seat's oldest one.
constexpr std::size_t kMaxBarriers = 64;

// Takes "TimeTurn" and "TimeTurn#7", but not "TimeTurns": a suffix has to start with '#'.
bool IsTurnBarrier(const std::string& id) {
    return id == "TimeTurn" || id.starts_with("TimeTurn#");
}

/// A row of six pits whose counts lie between 0 and `most`.
bool RowFits(const std::vector<std::int64_t>& row, std::int64_t most) {
    // The size must be exact, because Populate indexes all six places of both rows without looking
    // again.
    return std::ssize(row) == kPitsPerSide &&
           std::ranges::all_of(row, [most](std::int64_t count) { return count >= 0 && count <= most; });
}

}  // namespace

DuelReferee::DuelReferee(std::string room, std::array<Seat, 2> seats, DuelResults* results)
    : room(std::move(room)), seats(std::move(seats)), results(results) {
    // The rules are handed over by address, so they have to live as long as the sow uses them; as
    // members of the same object they do.
    sow.AddRule(&freeTurn);
    sow.AddRule(&capture);
}

// A record that is no object, or has no list under "bs", gives 0, no immunity at all, rather than
// an error.
PowerupImmunities DuelReferee::ImmunitiesOf(const JsonValue& playerInfo) {
    const JsonValue* stones = playerInfo.IsObject() ? playerInfo.Find("bs") : nullptr;
    if (!stones || !stones->IsArray())
        return 0;
    std::vector<std::string> ids;
    for (const JsonValue& stone : stones->AsArray()) {
        // An entry that is not text is passed over, and the rest of the list still counts.
        if (stone.IsText())
            ids.push_back(stone.AsText());
    }
    return Catalogue::ImmunitiesOf(ids);
}

// The count grows only when Populate accepts an opening, so a game keeps one name from Began to
// its result, even while a rematch is being agreed.
std::string DuelReferee::DuelName() const {
    return games <= 1 ? room : room + "#" + std::to_string(games);
}

// Any index but kOwnSide means the other seat, so callers check the range first. For seat 1, its
// own side gives 1 and the other gives 0.
int DuelReferee::SideOf(int seat, std::int64_t playerIndex) {
    return playerIndex == Catalogue::kOwnSide ? seat : 1 - seat;
}

std::string DuelReferee::Raise(int seat, int code, const JsonValue& content, TimePoint now) {
    if (code == Duel::kSyncCode) {
        // A barrier of an id that no game uses only waits for ever; the games drop it.
        if (const std::string id = Duel::ReadSyncId(content); !id.empty())
            Synced(seat, id, now);
        return {};
    }
    // Codes other than the two handled here are accepted and leave the record as it was.
    if (code != Duel::kActionCode)
        return {};
    Duel::Action action;
    // Only Wire::Invalid becomes a refusal here; any other exception goes on to the caller.
    try {
        action = Duel::ReadAction(content);
    } catch (const Wire::Invalid& invalid) {
        return std::string("an action that does not read: ") + invalid.what();
    }
    // The action carries its sender's id itself, so it is held against the id of the seat whose
    // link brought it.
    if (action.provider != seats[seat].userId)
        return "an action that names another player as its sender";
    return Act(seat, action, now);
}

// The visit needs a handler for every type the record can hold, so a new action type does not
// compile until it is given one here.
std::string DuelReferee::Act(int seat, const Duel::Action& action, TimePoint now) {
    return std::visit(Overloaded{
                          [&](const Duel::Move& move) { return Move(seat, move, now); },
                          [&](const Duel::PowerupUse& use) { return UsePowerup(seat, use); },
                          [&](const Duel::Draw& draw) { return Draw(seat, draw); },
                          [&](const Duel::Populate& populate) { return Populate(seat, populate); },
                          [&](const Duel::Forfeit&) {
                              // A forfeit outside play is accepted without effect; one that
                              // arrives after the decision therefore cannot change the winner.
                              if (phase == Phase::Playing)
                                  Decide(1 - seat, Ending::Forfeit, now);
                              return std::string();
                          },
                          [&](const Duel::GameOverRank& rank) { return Rank(seat, rank); },
                          [&](const Duel::RematchRequest&) { return std::string(); },
                      },
                      action.record);
}

std::string DuelReferee::Move(int seat, const Duel::Move& move, TimePoint now) {
    // During a tie the phase stays Playing, so the flag has to be asked as well: no turn is played
    // until Populate has added the tie's stones.
    if (phase != Phase::Playing || tiePending)
        return "a move outside a game's turns";
    // The record numbers its sides by seat, so the board's turn index compares directly with the
    // seat.
    if (board.mindPlayerIndex != seat)
        return "a move out of turn";
    if (move.moveIndex < 0 || move.moveIndex >= Catalogue::kMoves)
        return "a move that the board does not have";
    if (move.playerIndex != Catalogue::kOwnSide || move.slotIndex < 0 || move.slotIndex >= kPitsPerSide)
        return "a move on a pit that is none of its own";
    // Nothing here passes the turn on: whose turn follows is whatever Apply leaves on the board,
    // and CheckEnd then looks at that board.
    if (!board.Apply({&sow, MoveIndex(seat, static_cast<int>(move.slotIndex))}))
        return "a move that the rules do not allow now";
    CheckEnd(now);
    return {};
}

std::string DuelReferee::UsePowerup(int seat, const Duel::PowerupUse& use) {
    if (phase != Phase::Playing || tiePending)
        return "a powerup outside a game's turns";
    if (board.mindPlayerIndex != seat)
        return "a powerup out of turn";
    const Catalogue::PowerupEntry* entry = Catalogue::FindPowerup(use.powerupId);
    if (entry == nullptr)
        return "a powerup that is none of the catalogue";
    if (use.playerIndex < 0 || use.playerIndex >= MindBoard::kSides || use.slotIndex < 0 ||
        use.slotIndex >= kPitsPerSide)
        return "a powerup on a pit that is not on the board";
    auto& stack = stacks[seat];
    // A stack may hold the same id twice. The search takes the first copy still available, so two
    // copies allow two uses and a third is refused.
    const auto held =
        std::ranges::find_if(stack, [&](const Held& each) { return each.available && each.id == use.powerupId; });
    if (held == stack.end())
        return "a powerup that its side does not hold";
    const auto model = MindPowerup::Make(entry->kind, entry->cost);
    const MoveIndex pit(SideOf(seat, use.playerIndex), static_cast<int>(use.slotIndex));
    // The immunities are those of the opponent's seat, whichever side the pit lies on.
    if (!model->Use(board, pit, seats[1 - seat].immunities))
        return "a powerup that the rules do not allow now";
    // Spent only once the use has succeeded; a refused one leaves the powerup available.
    held->available = false;
    return {};
}

std::string DuelReferee::Draw(int seat, const Duel::Draw& draw) {
    if (std::ssize(draw.powerups) > Catalogue::kMaxPowerups)
        return "a draw of more powerups than a stack holds";
    // Built apart and moved in at the end, so a draw refused halfway leaves the seat's earlier
    // stack as it was.
    std::vector<Held> stack;
    for (const std::string& id : draw.powerups) {
        // The text "null" needs no catalogue entry and still takes a place in the stack.
        if (id != "null" && Catalogue::FindPowerup(id) == nullptr)
            return "a draw of a powerup that is none of the catalogue";
        stack.push_back({.id = id});
    }
    stacks[seat] = std::move(stack);
    return {};
}

std::string DuelReferee::Populate(int seat, const Duel::Populate& populate) {
    // Seat 0 fills the board in the first game; each rematch hands the task, and with it the first
    // turn, to the other seat.
    if (seat != singular)
        return "opening stones from the side that does not fill the board";
    const bool opening = phase == Phase::Opening;
    // Stones are taken at two moments only: before a game, and within one while a tie is pending.
    // Each has its own upper limit for a pit or store.
    if (!opening && (phase != Phase::Playing || !tiePending))
        return "stones that no opening or tie waits for";
    const std::int64_t most = opening ? Catalogue::kLargestFill : Catalogue::kLargestTopUp;
    if (!RowFits(populate.player1Slots, most) || !RowFits(populate.player2Slots, most) || populate.player1Store < 0 ||
        populate.player1Store > most || populate.player2Store < 0 || populate.player2Store > most)
        return "stones that no fill of the board makes";
    // A tie gives both sides the same stones, and their stores none.
    if (!opening &&
        (populate.player1Slots != populate.player2Slots || populate.player1Store != 0 || populate.player2Store != 0))
        return "a tie's stones that are not alike for both sides";
    if (opening) {
        // Only an opening starts from a new board, which needs its reverse flag and first turn set
        // again. A tie's stones are added to what already lies there, and the turn stays where it
        // was.
        board = MindBoard();
        board.mindPlayers[1].reverse = true;
        board.mindPlayerIndex = static_cast<std::int8_t>(singular);
    }
    // The sender lists its own row last and against its sowing order; the other's first, in its own.
    const int other = 1 - seat;
    // If both rows read 1, 2, 3, 4, 5, 6, the sender's pit 0 gets 6 and its pit 5 gets 1, while
    // the other seat's pit 0 gets 1 and its pit 5 gets 6.
    for (int pit = 0; pit < kPitsPerSide; ++pit) {
        board.AddBalls({seat, pit},
                       static_cast<int>(populate.player2Slots[static_cast<std::size_t>(kPitsPerSide - 1 - pit)]));
        board.AddBalls({other, pit}, static_cast<int>(populate.player1Slots[static_cast<std::size_t>(pit)]));
    }
    board.AddBalls({seat, MindPlayer::storeIndex}, static_cast<int>(populate.player2Store));
    board.AddBalls({other, MindPlayer::storeIndex}, static_cast<int>(populate.player1Store));
    tiePending = false;
    if (opening) {
        phase = Phase::Playing;
        // Counted before DuelName is asked, so that the second game is already logged and reported
        // with "#2".
        ++games;
        Engine::Log::Info("Duel " + DuelName() + ": began");
        if (results)
            results->Began(DuelName(), {seats[0].player, seats[1].player});
    }
    return {};
}

// A rank out of range is refused from either seat and in any phase. One in range that is not
// awaited is accepted and ignored, as is a second one from the winner, since Report has moved the
// phase on.
std::string DuelReferee::Rank(int seat, const Duel::GameOverRank& rank) {
    if (rank.rank < 0 || rank.rank > Catalogue::kMaxPointRank)
        return "a point rank past the last";
    // Only the winner's own device finalizes a rank, once a game; any other is shown by the other game at most.
    if (phase == Phase::Decided && seat == winner)
        Report(static_cast<int>(rank.rank));
    return {};
}

// A barrier counts once both seats have reached it. If seat 0 raises "TimeTurn#3", the id waits in
// seat 0's list; when seat 1 raises it too, it is found there, erased and acted on.
void DuelReferee::Synced(int seat, const std::string& id, TimePoint now) {
    if (!IsTurnBarrier(id) && id != "Rematch")
        return;
    // Each seat's own barriers that the other has not reached yet, a bounded few: a peer that reaches many alone
    // pushes out only its own.
    std::deque<std::string>& others = barriers[static_cast<std::size_t>(1 - seat)];
    if (const auto found = std::ranges::find(others, id); found != others.end()) {
        others.erase(found);
    } else {
        std::deque<std::string>& own = barriers[static_cast<std::size_t>(seat)];
        // A seat that repeats an id adds nothing, so it can never meet a barrier alone.
        if (std::ranges::find(own, id) == own.end()) {
            own.push_back(id);
            if (own.size() > kMaxBarriers)
                own.pop_front();
        }
        return;
    }
    // A turn barrier met outside play or during a tie is used up without effect.
    if (IsTurnBarrier(id) && phase == Phase::Playing && !tiePending) {
        // Both countdowns ran out: the turn passes without a move.
        board.mindPlayerIndex = static_cast<std::int8_t>(1 - board.mindPlayerIndex);
        CheckEnd(now);
    } else if (id == "Rematch" && (phase == Phase::Decided || phase == Phase::Reported)) {
        // A result still waiting for its rank goes out first, because Report sets the phase to
        // Reported and would otherwise undo the new Opening.
        if (phase == Phase::Decided)
            Report(std::nullopt);
        phase = Phase::Opening;
        singular = 1 - singular;
        stacks = {};
        // Barriers left from the last game must not meet ones of the same id in the next.
        barriers = {};
    }
}

void DuelReferee::CheckEnd(TimePoint now) {
    const auto score = [&](int side) { return board.mindPlayers[side].slots[MindPlayer::storeIndex]; };
    const auto rowEmpty = [&](int side) {
        return std::all_of(board.mindPlayers[side].slots.begin(), board.mindPlayers[side].slots.begin() + kPitsPerSide,
                           [](std::int16_t count) { return count == 0; });
    };
    // With equal stores this names side 1, which has no effect: the lead is then 0 and no winner
    // is taken from it.
    const int leader = score(1) >= score(0) ? 1 : 0;
    const int lead = score(leader) - score(1 - leader);
    // One empty row is enough to end the game. Only stores are compared, so at 18 to 15 the side
    // with 18 wins, even if the empty row is its own.
    const bool ended = score(leader) >= Catalogue::kVictoryBalls || lead >= Catalogue::kVictoryDifference ||
                       rowEmpty(0) || rowEmpty(1);
    if (!ended)
        return;
    // The phase stays Playing, so a player who leaves during a tie still loses the game.
    if (lead == 0) {
        tiePending = true;
        return;
    }
    Decide(leader, Ending::Rules, now);
}

// Only records the result. Reporting waits for the winner's rank, its leaving, a rematch, the
// clock or a stop, and decidedAt is what those waits are measured from.
void DuelReferee::Decide(int side, Ending how, TimePoint now) {
    winner = side;
    ending = how;
    decidedAt = now;
    phase = Phase::Decided;
    Engine::Log::Info("Duel " + DuelName() + ": seat " + std::to_string(side) + " won, " +
                      std::to_string(board.mindPlayers[side].slots[MindPlayer::storeIndex]) + " to " +
                      std::to_string(board.mindPlayers[1 - side].slots[MindPlayer::storeIndex]));
}

// A missing rank is reported as 0, the same as a rank of 0 that was sent.
void DuelReferee::Report(std::optional<int> rank) {
    phase = Phase::Reported;
    Engine::Log::Info("Duel " + DuelName() + ": reported as won by seat " + std::to_string(winner) +
                      " with the point rank " + std::to_string(rank.value_or(0)));
    if (results)
        results->Won(DuelName(), winner, rank.value_or(0));
}

void DuelReferee::NoContest() {
    phase = Phase::Reported;
    Engine::Log::Info("Duel " + DuelName() + ": no contest");
    if (results)
        results->NoContest(DuelName());
}

void DuelReferee::Left(int seat, bool dropped, TimePoint now) {
    if (!present[seat])
        return;
    present[seat] = false;
    if (phase == Phase::Playing) {
        Decide(1 - seat, dropped ? Ending::Drop : Ending::Departure, now);
        return;
    }
    if (phase != Phase::Decided || seat != winner)
        return;
    // The winner is gone before its point rank came; where both links fell together, nobody won.
    if (dropped && ending == Ending::Drop && now - decidedAt <= kTogether)
        NoContest();
    else
        Report(std::nullopt);
}

void DuelReferee::Lost(int seat, TimePoint now) {
    if (present[seat] && phase == Phase::Playing) {
        // Marks the seat as gone, so that a later Left for the same link does nothing.
        present[seat] = false;
        NoContest();
        return;
    }
    Left(seat, true, now);
}

void DuelReferee::Tick(TimePoint now) {
    // At exactly 10 seconds the rank is still awaited; the first tick after that ends the wait.
    if (phase == Phase::Decided && now - decidedAt > kRankWait)
        Report(std::nullopt);
}

void DuelReferee::Stop(TimePoint now) {
    // A stop shortly after a drop is treated as if the second link had fallen too. In Opening and
    // Reported there is nothing to settle.
    if (phase == Phase::Playing || (phase == Phase::Decided && ending == Ending::Drop && now - decidedAt <= kTogether))
        NoContest();
    else if (phase == Phase::Decided)
        Report(std::nullopt);
}

}  // namespace Server
