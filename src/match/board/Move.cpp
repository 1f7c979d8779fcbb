/*
 * Runs a real move and lets its rules model decide whether it is allowed. A submission resets the
 * results, starts the subclass's move and then tells the rule manager; the subclass adds slots as
 * stones fall and ends with `MoveComplete`.
 */
#include "match/board/Move.h"

#include "match/board/Board.h"
#include "match/board/MoveIndex.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "rules/MindSow.h"

std::unique_ptr<MindMove> Move::MakeModel() const {
    return nullptr;
}

std::unique_ptr<MindMove> Move::Model(const RuleBoardManager* rules) const {
    std::unique_ptr<MindMove> model = MakeModel();
    if (model && rules != nullptr) {
        for (const Engine::Ref<Rule>& rule : rules->ActiveRules()) {
            model->AddRule(rule->Model());
        }
    }
    return model;
}

bool Move::IsMoveValid(const Player& player, const Slot& slot) const {
    // The rules change what a move does, never whether it may be made.
    const std::unique_ptr<MindMove> model = Model(nullptr);
    return model && ModelOf(*player.board, player).Allows({model.get(), MoveIndexOf(slot)});
}

void Move::SubmitMoveTrigger(Player& player, Slot& slot) {
    // Must precede `InitiateMove`, which may already add slots; otherwise those of the last move
    // would remain in the list.
    moveResults = {.move = this, .movedPlayer = player, .movedSlot = slot};
    InitiateMove(player, slot);
    if (const Engine::Ref<RuleBoardManager> rules = player.board->ruleManager) {
        rules->MoveMade(*this);
    }
}

void Move::MoveComplete() const {
    // Listeners get a copy, so a new submission from inside one cannot change what the others
    // read.
    MoveCompleteListeners.Trigger(&MoveCompleteListener::OnMoveComplete, MoveResults(moveResults));
}
