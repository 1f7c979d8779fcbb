/*
 * Plays a record of a duel against a bot again on one board, step by step, and throws
 * `ImpossibleDuel` at the first thing that does not fit. Before each step the loop decides whether
 * the duel has ended or is tied; the step's kind then decides which checks it must pass. Sowings
 * are worked out by the rules, while powerups and top-ups bring their own counts, which are held
 * against the board before them. After the last step the board decides the winner, save where the
 * player gave up.
 */
#include "server/duels/BotDuelReplay.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "rules/BoardCounts.h"
#include "rules/DuelSowing.h"
#include "rules/DuelStakes.h"

namespace Server {

namespace {

using Wire::BotDuels::Counts;
using Wire::BotDuels::Step;

/// The stones that a powerup may add to the board, as a bomb scatters a few.
constexpr std::int64_t kMostAddedByPowerup = 6;
/// The powerups that one side may use in a duel.
constexpr int kMostPowerups = 20;

std::int64_t Store(const MindBoard& board, int side) {
    return board.GetBalls({side, MindPlayer::storeIndex});
}

std::int64_t Total(const MindBoard& board) {
    std::int64_t total = 0;
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot)
            total += board.GetBalls({side, slot});
    }
    return total;
}

std::int64_t Total(const Counts& counts) {
    return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
}

bool RowEmpty(const MindBoard& board, int side) {
    for (int pit = 0; pit < kPitsPerSide; ++pit) {
        if (board.GetBalls({side, pit}) > 0)
            return false;
    }
    return true;
}

/// Whether the duel ends as a turn starts on this board, as the game's victory rule decides it.
bool EndReached(const MindBoard& board) {
    return Store(board, 0) >= DuelStakes::kTargetStones || Store(board, 1) >= DuelStakes::kTargetStones ||
           RowEmpty(board, 0) || RowEmpty(board, 1);
}

[[noreturn]] void Impossible(std::size_t step, const std::string& why) {
    throw ImpossibleDuel("Step " + std::to_string(step + 1) + " of the record " + why);
}

}  // namespace

// Powerups and top-ups are left out: 10 sowings, 2 passes and 3 powerups give 12.
std::size_t Sowings(const Wire::BotDuels::Record& record) {
    // A passed turn took at least as long as a sowing: its whole time ran out.
    return static_cast<std::size_t>(std::ranges::count_if(
        record.steps, [](const Step& step) { return step.kind == Step::Kind::Sow || step.kind == Step::Kind::Pass; }));
}

bool ReplayBotDuel(const Wire::BotDuels::Record& record) {
    if (record.opening[MindPlayer::storeIndex] != 0 || record.opening[MindPlayer::kSlots + MindPlayer::storeIndex] != 0)
        throw ImpossibleDuel("The record's opening has stones in a store");
    // With no stones both rows would be empty and both stores level at 0, a tie before the first
    // turn.
    if (Total(record.opening) == 0)
        throw ImpossibleDuel("The record's opening has no stones");

    const DuelSowing sow;

    MindBoard board;
    Fill(board, record.opening);
    board.mindPlayers[static_cast<std::size_t>(record.reversed)].reverse = true;
    board.mindPlayerIndex = static_cast<std::int8_t>(record.first);

    std::array<int, MindBoard::kSides> powerupsUsed{};
    // False only between a powerup and the sowing or pass that follows it, while the same turn
    // goes on.
    bool turnStarts = true;
    bool ended = false;
    bool tied = false;
    for (std::size_t index = 0; index < record.steps.size(); ++index) {
        // With a row empty, stores of 21 and 20 end the duel, while 20 and 20 make a tie that only
        // a top-up may follow.
        if (turnStarts && !tied && EndReached(board)) {
            if (Store(board, 0) != Store(board, 1)) {
                ended = true;
            } else {
                tied = true;
            }
        }
        if (ended)
            Impossible(index, "comes after the duel's end");
        const Step& step = record.steps[index];
        const int mover = board.mindPlayerIndex;
        switch (step.kind) {
            case Step::Kind::Sow:
                if (tied)
                    Impossible(index, "sows before the tie's top-up");
                // The turn is not handed over here: the next step's mover is whichever side the
                // sowing leaves on the board.
                if (!board.Apply({&sow, MoveIndex(mover, step.pit)}))
                    Impossible(index, "sows from a pit that the rules do not offer");
                turnStarts = true;
                break;
            case Step::Kind::Powerup: {
                if (tied)
                    Impossible(index, "uses a powerup before the tie's top-up");
                MindBoard after = board;
                Fill(after, step.after);
                // With the mover's store at 12 and the other's at 9, a result of 10 and 9 passes;
                // 13 and 9 or 12 and 8 do not.
                if (Store(after, mover) > Store(board, mover) || Store(after, 1 - mover) != Store(board, 1 - mover))
                    Impossible(index, "is a powerup that moved a store as no powerup does");
                if (Total(after) > Total(board) + kMostAddedByPowerup)
                    Impossible(index, "is a powerup that added more stones than one can");
                if (++powerupsUsed[static_cast<std::size_t>(mover)] > kMostPowerups)
                    Impossible(index, "is one powerup more than a side may use");
                board = after;
                // The mover keeps the turn, and a row that the powerup emptied does not end the
                // duel until a sowing or a pass starts the next turn.
                turnStarts = false;
                break;
            }
            case Step::Kind::Pass:
                if (tied)
                    Impossible(index, "passes the turn before the tie's top-up");
                board.mindPlayerIndex = static_cast<std::int8_t>(1 - mover);
                turnStarts = true;
                break;
            case Step::Kind::TopUp: {
                if (!tied)
                    Impossible(index, "tops up the pits without a tie");
                for (int side = 0; side < MindBoard::kSides; ++side) {
                    for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
                        // A pit of 3 may come to 3, 4 or 5; a store must stay as it is.
                        const std::int64_t added = step.after[CountIndex(side, slot)] - board.GetBalls({side, slot});
                        const std::int64_t most = slot == MindPlayer::storeIndex ? 0 : 2;
                        if (added < 0 || added > most)
                            Impossible(index, "tops up the pits as a tie does not");
                    }
                }
                Fill(board, step.after);
                tied = false;
                // The end is tested again on the topped-up board, and the side to move stays the
                // same.
                turnStarts = true;
                break;
            }
        }
    }
    const int bot = 1 - record.human;
    // A duel given up may stop after any step, so no end is looked for, but the steps before it
    // have passed their checks.
    if (record.forfeit) {
        if (record.winner != bot)
            throw ImpossibleDuel("The record gives the duel to the player who gave up");
        return false;
    }
    // The loop looks for the end only before a step, so an end that the last step brought is found
    // here. A record that stops on a powerup or at a tie is refused.
    if (!ended && (!turnStarts || !EndReached(board) || Store(board, 0) == Store(board, 1)))
        throw ImpossibleDuel("The record ends before the duel does");
    const int winner = Store(board, 0) > Store(board, 1) ? 0 : 1;
    if (winner != record.winner)
        throw ImpossibleDuel("The record names another winner than its board");
    return winner == record.human;
}

}  // namespace Server
