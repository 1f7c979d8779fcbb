/*
 * Takes a snapshot of a board from the top down: the board makes one entry for each side, and each
 * entry reads that side's pits, store and powerups.
 */
#include "match/board/BoardDesign.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/PowerupStack.h"
#include "match/board/Slot.h"

void BoardDesign::SlotDesign::Describe(Engine::TypeBuilder<SlotDesign>& type) {
    type.Field("slots", &SlotDesign::slots).Field("store", &SlotDesign::store);
}

BoardDesign::SlotDesign::SlotDesign(const Player& player) : store(player.GetScore()) {
    const std::vector<Engine::Ref<Slot>>& pits = player.GetPlaySlots();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Reads exactly as many pits as the array holds; `at` throws if the side has fewer.
        slots[i] = pits.at(i)->GetNumberOfBalls();
    }
}

void BoardDesign::PlayerSlotDesign::Describe(Engine::TypeBuilder<PlayerSlotDesign>& type) {
    type.Field("player", &PlayerSlotDesign::player)
        .Field("slotDesign", &PlayerSlotDesign::slotDesign)
        .Field("powerups", &PlayerSlotDesign::powerups);
}

BoardDesign::PlayerSlotDesign::PlayerSlotDesign(Player& player) : player(player), slotDesign(player) {
    if (player.powerupStack) {
        // Replaces the two empty places that the list starts with; a side without a stack keeps
        // them.
        powerups = player.powerupStack->powerups;
    }
}

void BoardDesign::Describe(Engine::TypeBuilder<BoardDesign>& type) {
    type.Field("playerSlotDesigns", &BoardDesign::playerSlotDesigns);
}

BoardDesign::BoardDesign(const Board& board) {
    for (const Engine::Ref<Player>& player : board.players) {
        playerSlotDesigns.emplace_back(*player);
    }
}

void BoardDesign::Print() const {
    std::string line;
    for (const PlayerSlotDesign& side : playerSlotDesigns) {
        // The stores are left out, and a space goes before each side but the first.
        line += (line.empty() ? "" : " ") + Engine::Value::Of(side.slotDesign.slots).ToText();
    }
    Engine::Log::Info(line);
}
