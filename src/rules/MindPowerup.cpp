/*
 * Carries out the powerups on the model's counts. `Use` sends a normal use through
 * `MindBoard::Apply`, which comes back to `OnMindAct` to take the cost and then to the kind's own
 * `OnMindUsePowerup`. A use that is turned aside skips that path, and takes only the cost after
 * the same `Allows` check. None of the effects removes the `NextTurn` tag, so the side keeps its
 * turn.
 */
#include "rules/MindPowerup.h"

#include <algorithm>
#include <cstdlib>

namespace {

/// In board order, without the stores.
template <class Visit>
void ForEachPit(Visit visit) {
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int pit = 0; pit < kPitsPerSide; ++pit) {
            visit(MoveIndex(side, pit));
        }
    }
}

}  // namespace

std::unique_ptr<MindPowerup> MindPowerup::Make(PowerupKind kind, int cost) {
    switch (kind) {
        case PowerupKind::Swap: return std::make_unique<MindSwap>(cost);
        case PowerupKind::Incinerate: return std::make_unique<MindIncinerate>(cost);
        case PowerupKind::BackOne: return std::make_unique<MindBackOne>(cost);
        case PowerupKind::Bomb: return std::make_unique<MindBomb>(cost);
        case PowerupKind::Vacuum: return std::make_unique<MindVacuum>(cost);
    }
    // Reached only by a value outside the enumeration, such as one cast from a number; the caller
    // then gets null.
    return nullptr;
}

bool MindPowerup::IsExhausted(const MindBoard& mindBoard) const {
    // Both limits count: a store of 2 cannot pay a cost of 3, and a plan that has used up its
    // chances is refused however full the store is.
    return !IsAvailable(mindBoard) || MindAction::IsExhausted(mindBoard);
}

bool MindPowerup::IsTurnedAside(const MindBoard& /*mindBoard*/, const MoveIndex& /*choice*/,
                                PowerupImmunities otherSide) const {
    return (otherSide & ImmunityTo(kind)) != 0;
}

bool MindIncinerate::IsTurnedAside(const MindBoard& mindBoard, const MoveIndex& choice,
                                   PowerupImmunities otherSide) const {
    // A flame at the mover's own pits works in spite of the other side's immunity, since those
    // stones are not the immune side's.
    return MindPowerup::IsTurnedAside(mindBoard, choice, otherSide) && choice.playerIndex != mindBoard.mindPlayerIndex;
}

bool MindPowerup::Use(MindBoard& mindBoard, const MoveIndex& choice, PowerupImmunities otherSide) const {
    if (!IsTurnedAside(mindBoard, choice, otherSide)) {
        return mindBoard.Apply({this, choice});
    }
    // Aimed as ever, and paid for; the stones stay where they are.
    if (!mindBoard.Allows({this, choice})) {
        return false;
    }
    mindBoard.AddBalls({mindBoard.mindPlayerIndex, MindPlayer::storeIndex}, -cost);
    return true;
}

void MindPowerup::OnMindAct(MindBoard& mindBoard, const MoveIndex& choice) const {
    // The cost leaves the store before the effect runs: a store of 5 and a cost of 3 leave 2.
    // `Allows` has made sure that the store covers it, but `ActOn` called directly has no such
    // check.
    mindBoard.AddBalls({mindBoard.mindPlayerIndex, MindPlayer::storeIndex}, -cost);
    OnMindUsePowerup(mindBoard, choice);
}

void MindSlotPowerup::GetMovePossibilityIndexes(const MindBoard& mindBoard, std::vector<MoveIndex>& choices) const {
    ForEachPit([&](const MoveIndex& pit) {
        if (Accepts(mindBoard, pit)) {
            choices.push_back(pit);
        }
    });
}

bool MindSlotPowerup::Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const {
    return pit.playerIndex == mindBoard.mindPlayerIndex && mindBoard.GetBalls(pit) > 0;
}

void MindBackOne::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    MoveIndex before = MindBoard::GetSlotIndexAfter(pit, -1);
    // From 0-0 the step back lands on the store 1-6, and the next one on 1-5, so stones can cross
    // to the other side.
    while (before.slotIndex == MindPlayer::storeIndex) {
        before = MindBoard::GetSlotIndexAfter(before, -1);
    }
    mindBoard.AddBalls(before, mindBoard.GetBalls(pit));
    mindBoard.SetBalls(pit, 0);
}

void MindBomb::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    // The column has a place for each side, as the two sides may count in opposite directions.
    // Aimed at pit 2 with the facing pit at 3, it adds a stone to pits 1 to 3 here and 2 to 4
    // there; at an edge, the pits past the end simply do not exist.
    const auto column = mindBoard.GetCorrespondingSlots(pit);
    ForEachPit([&](const MoveIndex& other) {
        if (std::abs(other.slotIndex - column[other.playerIndex].slotIndex) <= 1) {
            mindBoard.AddBalls(other, 1);
        }
    });
    // Must follow the loop, which has also put a stone into the pit itself.
    mindBoard.SetBalls(pit, 0);
}

bool MindSwap::Accepts(const MindBoard& mindBoard, const MoveIndex& pit) const {
    const auto [first, second] = mindBoard.GetCorrespondingSlots(pit);
    // The pit itself may be empty as long as the facing one holds stones; two empty pits would
    // make a swap that changes nothing.
    return pit.playerIndex == mindBoard.mindPlayerIndex && mindBoard.GetBalls(first) + mindBoard.GetBalls(second) > 0;
}

void MindSwap::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    const auto [first, second] = mindBoard.GetCorrespondingSlots(pit);
    const int firstCount = mindBoard.GetBalls(first);
    mindBoard.SetBalls(first, mindBoard.GetBalls(second));
    mindBoard.SetBalls(second, firstCount);
}

void MindVacuum::OnMindUsePowerup(MindBoard& mindBoard, const MoveIndex& pit) const {
    int taken = 0;
    ForEachPit([&](const MoveIndex& giver) {
        if (mindBoard.GetBalls(giver) > 0) {
            mindBoard.AddBalls(giver, -1);
            ++taken;
        }
    });
    // `Accepts` lets only an empty pit through, so it gave nothing in the loop and no stones are
    // overwritten. With 9 of the other pits holding stones, it ends with 9.
    mindBoard.SetBalls(pit, taken);
}
