/*
 * Looks up the chosen pit on the board of the controller's player and selects it, whichever side
 * it lies on.
 */
#include "game/ai/PseudoController.h"

#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/board/Slot.h"

void PseudoController::MakeMove(Engine::Ref<Move> /*move*/, const MoveChoice& moveChoice) {
    const auto& pit = dynamic_cast<const MoveIndex&>(moveChoice);
    player->board->players.at(pit.playerIndex)->slots.at(pit.slotIndex)->Select();
}
