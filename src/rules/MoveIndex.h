#pragma once

#include <cstdint>
#include <string>

/// A side's pits, not counting its store.
inline constexpr int kPitsPerSide = 6;

/// What a controller other than the local human's has chosen to act on.
struct MoveChoice {
    virtual ~MoveChoice() = default;
    virtual std::string Description() const = 0;
};

/// Names a pit by numbers: its side in board order, and its place in that side's sowing order.
struct MoveIndex : MoveChoice {
    MoveIndex() = default;
    MoveIndex(int playerIndex, int slotIndex) : playerIndex(playerIndex), slotIndex(slotIndex) {}

    static MoveIndex Make(int playerIndex, int slotIndex) { return {playerIndex, slotIndex}; }

    /// The slot in the high half, and the side in the low one.
    std::uint64_t Packed() const {
        return std::uint64_t{static_cast<std::uint32_t>(slotIndex)} << 32U | static_cast<std::uint32_t>(playerIndex);
    }
    /// Such as "1-3".
    std::string Description() const override { return std::to_string(playerIndex) + "-" + std::to_string(slotIndex); }
    bool operator==(const MoveIndex& other) const { return Packed() == other.Packed(); }

    int playerIndex = 0;
    int slotIndex = 0;
};
