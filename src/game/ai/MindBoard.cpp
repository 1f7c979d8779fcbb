/*
 * Models the board as ball counts that a search can copy cheaply. Each board reached by a step
 * points to the one before it, and this chain yields the steps of a plan.
 */
#include "game/ai/MindBoard.h"

#include <compare>

#include "game/ai/MindAction.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"

std::string MindActionIndex::ToString() const {
    return mindAction->Name() + " " + moveChoice.Description();
}

MindBoard MindBoard::CreateFrom(const Controller& controller, const Board& board) {
    MindBoard model;
    model.mindPlayerIndex = static_cast<std::int8_t>(board.IndexOf(controller.player));
    for (int side = 0; side < kSides; ++side) {
        const Player& player = *board.players.at(side);
        model.mindPlayers[side].reverse = player.reverseOrder;
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
            model.SetBalls({side, slot}, player.slots[slot]->GetNumberOfBalls());
        }
    }
    return model;
}

int MindBoard::Compare(const MindBoard& x, const MindBoard& y) {
    // The higher score wins, and among equal scores the plan with fewer steps: 5 points in 2 steps
    // beat 5 in 3, because -2 is greater than -3.
    const auto order = std::pair(x.GetScore(), -x.stepCount) <=> std::pair(y.GetScore(), -y.stepCount);
    return std::is_gt(order) ? 1 : (std::is_lt(order) ? -1 : 0);
}

std::vector<MindActionIndex> MindBoard::Moves() const {
    std::vector<MindActionIndex> moves(stepCount);
    for (const MindBoard* board = this; board->previous != nullptr; board = board->previous) {
        // The chain runs from the last step to the first, so the list is filled from its end. All
        // earlier boards must still exist.
        moves[board->stepCount - 1] = {board->lastAction, {board->lastPlayerIndex, board->lastSlotIndex}};
    }
    return moves;
}

int MindBoard::CountStepsOf(const MindAction& action) const {
    // Actions are compared by address, not by name.
    return previous == nullptr ? 0 : previous->CountStepsOf(action) + (lastAction == &action ? 1 : 0);
}

MoveIndex MindBoard::GetSlotIndexAfter(const MoveIndex& from, int after) {
    constexpr int kRing = kSides * MindPlayer::kSlots;
    // The second addition is for negative steps: going back 1 from slot 0 of side 0 gives -1, then
    // ring - 1, the last slot of the last side.
    const int place = ((from.playerIndex * MindPlayer::kSlots + from.slotIndex + after) % kRing + kRing) % kRing;
    return {place / MindPlayer::kSlots, place % MindPlayer::kSlots};
}

std::array<MoveIndex, MindBoard::kSides> MindBoard::GetCorrespondingSlots(const MoveIndex& pit) const {
    const auto on = [&](int side) {
        // The slot index is read from the view of the mind's own player and converted for each
        // side. The side given in pit plays no part.
        return MoveIndex(side, mindPlayers[side].GetAdjustedIndex(mindPlayers[mindPlayerIndex], pit.slotIndex));
    };
    return {on(0), on(1)};
}

std::string MindBoard::ToString() const {
    std::string text;
    for (const MindPlayer& side : mindPlayers) {
        for (const int count : side.slots) {
            text += std::to_string(count) + "\t";
        }
        text += "\n";
    }
    return text;
}
