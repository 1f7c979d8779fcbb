/*
 * Listens to each sowing until it completes and lets the rules model judge the pit where the last
 * stone fell. If that earns another turn, the mover is set as the next player, the effects are
 * shown, and the rule's listeners are told.
 */
#include "match/rules/FreeTurnRule.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/BoardEffects.h"
#include "match/board/MoveIndex.h"
#include "match/board/TurnBoardManager.h"
#include "match/moves/Sow.h"
#include "rules/MindSow.h"
#include "ui/framework/Effect.h"

ULVARO_REGISTER(FreeTurnRule);

void FreeTurnRule::Describe(Engine::TypeBuilder<FreeTurnRule>& type) {
    type.Field("rankPoints", &FreeTurnRule::rankPoints)
        .Field("freeTurnEffect", &FreeTurnRule::freeTurnEffect)
        .Field("boardAnimation", &FreeTurnRule::boardAnimation);
}

const MindRule* FreeTurnRule::Model() const {
    // It holds no state, so one serves every board.
    static const MindFreeTurnRule model;
    return &model;
}

void FreeTurnRule::MoveMade(Move& move) {
    // Other kinds of move are never listened to, so they cannot earn a turn through this rule.
    if (Engine::Ref(move).As<Sow>()) {
        move.AddMoveCompleteListener(this);
    }
}

void FreeTurnRule::OnMoveComplete(const MoveResults& moveResults) {
    // Done before the early return below, so the rule leaves the move whether or not a turn is
    // earned.
    moveResults.move->RemoveMoveCompleteListener(this);
    const Slot& last = *moveResults.slotsAffected.back();
    if (!MindSow::EarnsAnotherTurn(MoveIndexOf(last))) {
        return;
    }
    // The side has heard first and scheduled the other player; this replaces that.
    board->turnManager->SetPlayerTurn(moveResults.movedPlayer);
    ShowOnSlot(freeTurnEffect, last, *last.player);
    board->PlayAnimation(boardAnimation);
    // Set before the listeners are triggered, so that one asking for the source of the points gets
    // this store.
    rankPointsSource = last.GetNode().GetRect();
    TriggerRuleActivatedListeners();
}
