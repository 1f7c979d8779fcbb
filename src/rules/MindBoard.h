#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "rules/MoveIndex.h"

class MindAction;

/// One step of a plan, or a move made on a board.
struct MindActionIndex {
    std::string ToString() const;
    bool operator==(const MindActionIndex&) const = default;

    const MindAction* mindAction = nullptr;
    MoveIndex moveChoice;
};

/// One side of the model: the counts of its pits and then its store, in sowing order.
struct MindPlayer {
    static constexpr int kSlots = kPitsPerSide + 1;
    static constexpr int storeIndex = kPitsPerSide;

    /// This side's pit that faces pit `index` of the other.
    int GetAdjustedIndex(const MindPlayer& frameOfReference, int index) const {
        return reverse == frameOfReference.reverse ? index : kSlots - index - 2;
    }

    std::array<std::int16_t, kSlots> slots{};
    bool reverse = false;
};

/// The board as plain numbers: the counts, the side to move and the rules in play; and the plan that led to it. A
/// search makes tens of thousands, so one is small and flat: it holds only its last step, and points to the board
/// before for the rest.
///
/// As a value, a board is its position alone. Two boards that hold the same counts for the same side under the same
/// rules are equal, and hash alike, whatever plans led to them.
class MindBoard {
public:
    static constexpr int kSides = 2;

    /// `NextTurn` means that the plan is open: the side may still act.
    enum class Tag { NextTurn, FreeTurnRule, CaptureRule };

    /// Above 0 when `x` is the better plan: more stones in the store, or as many in fewer steps.
    static int Compare(const MindBoard& x, const MindBoard& y);

    /// Becomes a copy of `earlier`, which must outlive it, with a plan that is one step longer.
    void Follow(const MindBoard& earlier, const MindAction& action, const MoveIndex& choice) {
        *this = earlier;
        previous = &earlier;
        lastAction = &action;
        lastPlayerIndex = static_cast<std::int8_t>(choice.playerIndex);
        lastSlotIndex = static_cast<std::int8_t>(choice.slotIndex);
        ++stepCount;
    }

    /// Whether the side to move may make the move now: the action offers that side the pit on this board, and the side
    /// can still take it. This is the one check of a move, whether it comes from a tap, the computer, another device,
    /// a replay or the server's referee.
    bool Allows(const MindActionIndex& move) const;
    /// Makes the move for the side to move, and passes the turn to the other side when the move ends it. It answers
    /// false, and changes nothing, for a move that `Allows` refuses.
    bool Apply(const MindActionIndex& move);
    /// Of the position alone, as equality sees it.
    std::uint64_t Hash() const;
    bool operator==(const MindBoard& other) const;

    std::vector<MindActionIndex> Moves() const;
    int CountStepsOf(const MindAction& action) const;

    int GetScore() const { return mindPlayers[mindPlayerIndex].slots[MindPlayer::storeIndex]; }
    int GetBalls(const MoveIndex& at) const { return mindPlayers[at.playerIndex].slots[at.slotIndex]; }
    void SetBalls(const MoveIndex& at, int value) {
        mindPlayers[at.playerIndex].slots[at.slotIndex] = static_cast<std::int16_t>(value);
    }
    int AddBalls(const MoveIndex& at, int value) {
        SetBalls(at, GetBalls(at) + value);
        return GetBalls(at);
    }

    void AddTag(Tag tag) { tags |= Bit(tag); }
    void RemoveTag(Tag tag) { tags &= static_cast<std::uint8_t>(~Bit(tag)); }
    bool HasTag(Tag tag) const { return (tags & Bit(tag)) != 0; }

    /// The slot `after` steps on in sowing order, or back when negative, through both stores.
    static MoveIndex GetSlotIndexAfter(const MoveIndex& from, int after);
    /// For a pit of the planning side: each side's pit across from it, in board order, itself included.
    std::array<MoveIndex, kSides> GetCorrespondingSlots(const MoveIndex& pit) const;
    /// A line of counts for each side.
    std::string ToString() const;

    std::array<MindPlayer, kSides> mindPlayers;
    std::int8_t mindPlayerIndex = 0;

private:
    static constexpr std::uint8_t Bit(Tag tag) { return static_cast<std::uint8_t>(1U << static_cast<unsigned>(tag)); }

    std::uint8_t tags = Bit(Tag::NextTurn);
    std::int8_t lastPlayerIndex = 0;
    std::int8_t lastSlotIndex = 0;
    int stepCount = 0;
    const MindAction* lastAction = nullptr;
    const MindBoard* previous = nullptr;
};
