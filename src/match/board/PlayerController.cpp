/*
 * Rates the turns of its side by planning the same turn with a `Mind` and comparing the store
 * count reached with the plans. Planning starts when the side's turn begins and is judged when the
 * turn passes to another player.
 */
#include "match/board/PlayerController.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/ai/MindRanker.h"
#include "match/board/Board.h"

ULVARO_REGISTER(PlayerController);

void PlayerController::Describe(Engine::TypeBuilder<PlayerController>& type) {
    type.Base<Controller>();
}

void PlayerController::WhenStarted() {
    player->board->turnManager->AddTurnListener(this);
    OnRecycle();
}

void PlayerController::OnRecycle() {
    // Resets the mind's settings too, so `usePowerups` and `player` must be set after it.
    mind = {};
    mind.LearnRules(*player->board->ruleManager);
    mind.usePowerups = true;
    mind.player = player;
}

void PlayerController::ComputeMindBoards() {
    mind.GenerateMindBoard(*this);
    mind.StartComputingBestMindboards();
}

void PlayerController::OnTurn(Player& turnPlayer) {
    // A repeated turn neither restarts the search nor rates the score, so the plans still start
    // from the board as the turn first began.
    if (!player->board->turnManager->IsNotRepeatedTurn()) {
        return;
    }
    auto* const ranker = dynamic_cast<MindRanker*>(player->ranker.get());
    if (player == &turnPlayer) {
        if (ranker != nullptr) {
            ComputeMindBoards();
        }
    } else if (mind.HasMindBoard()) {
        // The stop fills the ranked list that `RateScore` reads.
        mind.StopComputingBestMindboards();
        const float rating = mind.RateScore(player->GetScore());
        // A rating of 0 means that no plan found has this score, and it is not recorded.
        if (ranker != nullptr && rating != 0) {
            ranker->AddMoveScore(rating);
        }
        Engine::Log::Info(Engine::Format("Your score is rated {}", rating));
    }
}
