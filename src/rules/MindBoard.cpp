/*
 * Makes and checks moves on a board, gives the board its value as a position, and reads back the
 * plan that led to it. `Apply` asks `Allows` first, then lets the action change the counts in
 * place; the `NextTurn` tag is how the action reports whether the side keeps the turn. `Moves` and
 * `CountStepsOf` follow the `previous` pointers, so every earlier board of a plan must still be
 * alive when they run.
 */
#include "rules/MindBoard.h"

#include <algorithm>
#include <compare>

#include "rules/MindAction.h"

std::string MindActionIndex::ToString() const {
    return mindAction->Name() + " " + moveChoice.Description();
}

int MindBoard::Compare(const MindBoard& x, const MindBoard& y) {
    // Steps are negated so that fewer rank higher: 12 stones in 2 steps beat 12 in 3, because -2
    // is above -3.
    const auto order = std::pair(x.GetScore(), -x.stepCount) <=> std::pair(y.GetScore(), -y.stepCount);
    return std::is_gt(order) ? 1 : (std::is_lt(order) ? -1 : 0);
}

bool MindBoard::Allows(const MindActionIndex& move) const {
    if (move.mindAction == nullptr || move.mindAction->IsExhausted(*this)) {
        return false;
    }
    // The choice is looked up in the action's own list and never used as an index here, so a pit
    // out of range is refused without touching the slots.
    std::vector<MoveIndex> choices;
    move.mindAction->GetMovePossibilityIndexes(*this, choices);
    return std::ranges::count(choices, move.moveChoice) > 0;
}

bool MindBoard::Apply(const MindActionIndex& move) {
    if (!Allows(move)) {
        return false;
    }
    // Set before the action runs, because a sowing only ever removes the tag; what is left
    // afterwards is its answer.
    AddTag(Tag::NextTurn);
    move.mindAction->ActOn(*this, move.moveChoice);
    if (!HasTag(Tag::NextTurn)) {
        mindPlayerIndex = static_cast<std::int8_t>((mindPlayerIndex + 1) % kSides);
        AddTag(Tag::NextTurn);
    }
    return true;
}

std::uint64_t MindBoard::Hash() const {
    // FNV-1a, over the same members that equality compares.
    constexpr std::uint64_t kOffset = 14695981039346656037U;
    constexpr std::uint64_t kPrime = 1099511628211U;
    std::uint64_t hash = kOffset;
    const auto mix = [&](std::uint64_t value) { hash = (hash ^ value) * kPrime; };
    for (const MindPlayer& side : mindPlayers) {
        for (const std::int16_t count : side.slots) {
            // The cast keeps a negative count to 16 bits: -1 goes in as 65535.
            mix(static_cast<std::uint16_t>(count));
        }
        mix(side.reverse ? 1 : 0);
    }
    mix(static_cast<std::uint8_t>(mindPlayerIndex));
    mix(tags);
    return hash;
}

bool MindBoard::operator==(const MindBoard& other) const {
    const auto sameSide = [](const MindPlayer& x, const MindPlayer& y) {
        return x.slots == y.slots && x.reverse == y.reverse;
    };
    return std::ranges::equal(mindPlayers, other.mindPlayers, sameSide) && mindPlayerIndex == other.mindPlayerIndex &&
           tags == other.tags;
}

std::vector<MindActionIndex> MindBoard::Moves() const {
    std::vector<MindActionIndex> moves(stepCount);
    // Runs from the last step to the first, so a plan of three fills places 2, 1 and 0. The board
    // without a `previous` is the start and adds no step.
    for (const MindBoard* board = this; board->previous != nullptr; board = board->previous) {
        moves[board->stepCount - 1] = {board->lastAction, {board->lastPlayerIndex, board->lastSlotIndex}};
    }
    return moves;
}

int MindBoard::CountStepsOf(const MindAction& action) const {
    return previous == nullptr ? 0 : previous->CountStepsOf(action) + (lastAction == &action ? 1 : 0);
}

MoveIndex MindBoard::GetSlotIndexAfter(const MoveIndex& from, int after) {
    constexpr int kRing = kSides * MindPlayer::kSlots;
    // The second modulus brings a negative remainder back into the ring of 14: one step back from
    // 0-0 gives -1, then 13, which is 1-6, the other side's store.
    const int place = ((from.playerIndex * MindPlayer::kSlots + from.slotIndex + after) % kRing + kRing) % kRing;
    return {place / MindPlayer::kSlots, place % MindPlayer::kSlots};
}

// Sides with unlike `reverse` count in opposite directions, so pit 1 faces 7 - 1 - 2 = 4. Only for
// pits: a store's place 6 would become -1.
std::array<MoveIndex, MindBoard::kSides> MindBoard::GetCorrespondingSlots(const MoveIndex& pit) const {
    const auto on = [&](int side) {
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
