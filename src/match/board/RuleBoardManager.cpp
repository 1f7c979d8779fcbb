#include "match/board/RuleBoardManager.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(RuleBoardManager);

void RuleBoardManager::Describe(Engine::TypeBuilder<RuleBoardManager>& /*type*/) {}

void RuleBoardManager::WhenLoaded() {
    rules.Collect(GetNode());
    // So early that it is the first listener: a controller must know of a victory or a tie before it starts to think.
    GetNode().Parent()->Find<TurnBoardManager>()->AddTurnListener(this);
}

void RuleBoardManager::WhenStarted() {
    rules.Notify(&Rule::Initialize);
}

void RuleBoardManager::MoveMade(Move& move) {
    move.AddMoveCompleteListener(this);
    rules.Notify(&Rule::MoveMade, move);
}

void RuleBoardManager::OnMoveComplete(const MoveResults& moveResults) {
    moveResults.move->RemoveMoveCompleteListener(this);
    rules.Notify(&Rule::MoveCompleted, moveResults);
}

void RuleBoardManager::OnTurn(Player& player) {
    rules.Notify(&Rule::TurnStarted, player);
    if (lPlayer != &player) {
        rules.Notify(&Rule::PlayerTurnChanged, player);
        lPlayer = player;
    }
}
