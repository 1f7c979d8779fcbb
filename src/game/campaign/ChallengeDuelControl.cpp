/*
 * Listens for duels tagged as challenges, gets their turns going and passes their start and end to
 * the campaign report. Without a report the turns still start, and the end of a game has no effect
 * here.
 */
#include "game/campaign/ChallengeDuelControl.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "game/campaign/CampaignReport.h"
#include "game/campaign/ChallengeManager.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(ChallengeDuelControl);

void ChallengeDuelControl::Describe(Engine::TypeBuilder<ChallengeDuelControl>& /*type*/) {}

void ChallengeDuelControl::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
}

void ChallengeDuelControl::OnGameModeStart(GameMode& gameMode) {
    auto& duel = dynamic_cast<Duel&>(gameMode);
    // The first player must be settled before StartTurns runs.
    duel.board->turnManager->firstPlayer = duel.board->GetPlayerControlledPlayer();
    duel.StartTurns();
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterLevelStarted(duel);
    }
}

void ChallengeDuelControl::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& gameResults) {
    if (auto* report = Engine::Provided<CampaignReport>()) {
        report->RegisterLevelCompleted(gameResults);
        if (gameResults.IsWinner(ChallengeManager::Player())) {
            // The level is the one the manager holds at this moment; it is not worked out from the
            // results.
            report->SetPlayerLevel(ChallengeManager::Instance()->CurrentChallengerLevel());
        }
    }
}
