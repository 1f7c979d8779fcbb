#pragma once

#include <cstdint>

#include "game/engine/moves/PlayerAction.h"

/// Names a pit by numbers: its side in board order, and its place in that side's sowing order.
struct MoveIndex : MoveChoice {
    MoveIndex() = default;
    MoveIndex(int playerIndex, int slotIndex) : playerIndex(playerIndex), slotIndex(slotIndex) {}

    static MoveIndex Make(int playerIndex, int slotIndex) { return {playerIndex, slotIndex}; }
    static MoveIndex Make(const Slot& slot);

    /// The slot in the high half, and the side in the low one.
    std::uint64_t Packed() const {
        return std::uint64_t{static_cast<std::uint32_t>(slotIndex)} << 32U | static_cast<std::uint32_t>(playerIndex);
    }
    /// Such as "1-3".
    std::string Description() const override;
    bool operator==(const MoveIndex& other) const { return Packed() == other.Packed(); }

    int playerIndex = 0;
    int slotIndex = 0;
};
