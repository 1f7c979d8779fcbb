#pragma once

#include <array>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"
#include "rules/MoveIndex.h"

class Board;
class Player;
class Powerup;

/// A layout of stones: a preset to fill a board from, or a snapshot of one.
struct BoardDesign {
    struct SlotDesign {
        static void Describe(Engine::TypeBuilder<SlotDesign>& type);

        SlotDesign() = default;
        explicit SlotDesign(const Player& player);

        /// In scene order, as `Player::GetPlaySlots` gives the pits.
        std::array<int, kPitsPerSide> slots{};
        int store = 0;
    };

    struct PlayerSlotDesign {
        static void Describe(Engine::TypeBuilder<PlayerSlotDesign>& type);

        PlayerSlotDesign() = default;
        explicit PlayerSlotDesign(Player& player);

        Engine::Ref<Player> player;
        SlotDesign slotDesign;
        std::vector<Engine::Ref<Powerup>> powerups{nullptr, nullptr};
    };

    static void Describe(Engine::TypeBuilder<BoardDesign>& type);

    BoardDesign() = default;
    explicit BoardDesign(const Board& board);

    /// Logs the counts of the pits.
    void Print() const;

    /// In board order.
    std::vector<PlayerSlotDesign> playerSlotDesigns;
};
