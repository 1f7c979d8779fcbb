#pragma once

#include <array>
#include <cstdint>

#include "rules/MindBoard.h"

/// A board's stones as plain numbers, as a record of a duel carries them: each side's pits in sowing order and then its
/// store, the first side first.
using BoardCounts = std::array<std::int64_t, MindBoard::kSides * MindPlayer::kSlots>;

inline BoardCounts CountsOf(const MindBoard& board) {
    BoardCounts counts{};
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot)
            counts[static_cast<std::size_t>(side * MindPlayer::kSlots + slot)] = board.GetBalls({side, slot});
    }
    return counts;
}

/// Puts the counts on the board, leaving the side to move and the rows' directions as they are.
inline void Fill(MindBoard& board, const BoardCounts& counts) {
    for (int side = 0; side < MindBoard::kSides; ++side) {
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
            board.SetBalls({side, slot},
                           static_cast<int>(counts[static_cast<std::size_t>(side * MindPlayer::kSlots + slot)]));
        }
    }
}
