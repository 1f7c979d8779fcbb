#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/MindBoard.h"

/// A board's stones as plain numbers, as a record of a duel carries them: each side's pits in sowing order and then its
/// store, the first side first.
using BoardCounts = std::array<std::int64_t, static_cast<std::size_t>(MindBoard::kSides) * MindPlayer::kSlots>;

/// Where a side's pit or store stands in the counts.
inline std::size_t CountIndex(int side, int slot) {
    return static_cast<std::size_t>(side) * MindPlayer::kSlots + static_cast<std::size_t>(slot);
}

inline BoardCounts CountsOf(const MindBoard& board) {
    BoardCounts counts{};
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot)
            counts[CountIndex(side, slot)] = board.GetBalls({side, slot});
    }
    return counts;
}

/// Puts the counts on the board, leaving the side to move and the rows' directions as they are.
inline void Fill(MindBoard& board, const BoardCounts& counts) {
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
            board.SetBalls({side, slot}, static_cast<int>(counts[CountIndex(side, slot)]));
        }
    }
}
