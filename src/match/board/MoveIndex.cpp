/*
 * Translates between live slots and the pairs of side and slot numbers that the rules model uses.
 * Slot numbers follow `Player::slots`, which is in sowing order with the store last.
 */
#include "match/board/MoveIndex.h"

#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/Slot.h"

MoveIndex MoveIndexOf(const Slot& slot) {
    return {slot.player->board->IndexOf(slot.player), slot.GetIndex()};
}

Slot& SlotAt(const Board& board, const MoveIndex& at) {
    return *board.players.at(at.playerIndex)->slots.at(at.slotIndex);
}

MindBoard ModelOf(const Board& board, const Player& toMove) {
    MindBoard model;
    model.mindPlayerIndex = static_cast<std::int8_t>(board.IndexOf(const_cast<Player*>(&toMove)));
    for (int side = 0; side < MindBoard::kSides; ++side) {
        const Player& player = *board.players.at(side);
        model.mindPlayers[side].reverse = player.reverseOrder;
        // The store is copied with the pits. The index is unchecked, so each side must have
        // finished loading and hold `kSlots` slots.
        for (int slot = 0; slot < MindPlayer::kSlots; ++slot) {
            model.SetBalls({side, slot}, player.slots[slot]->GetNumberOfBalls());
        }
    }
    return model;
}
