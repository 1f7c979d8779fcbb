/*
 * Takes a move from its submission to its listeners. SubmitMoveTrigger records side and pit,
 * starts the move and tells the rules; MoveComplete publishes the record.
 */
#include "game/engine/moves/Move.h"

#include "game/engine/board/Board.h"
#include "game/engine/board/Slot.h"
#include "game/engine/rules/RuleBoardManager.h"

bool Move::IsMoveValid(const Player& /*player*/, const Slot& slot) const {
    return slot.GetNumberOfBalls() > 0;
}

void Move::SubmitMoveTrigger(Player& player, Slot& slot) {
    // Replaces the whole record, so no affected pits remain from the previous move.
    moveResults = {.move = this, .movedPlayer = player, .movedSlot = slot};
    InitiateMove(player, slot);
    if (const Engine::Ref<RuleBoardManager> rules = player.board->ruleManager) {
        rules->MoveMade(*this);
    }
}

void Move::MoveComplete() const {
    MoveCompleteListeners.Trigger(&MoveCompleteListener::OnMoveComplete, MoveResults(moveResults));
}
