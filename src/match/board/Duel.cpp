/*
 * Runs one duel from the opponent's entrance to the results. Starting shows the table and
 * announces the game only after a wait; whoever runs the match then calls StartTurns. A win, a
 * forfeit and a no contest all go through EndGame to OnEndGame, which builds the results from
 * `victor`, `forfeiter` and `noContest`, so these must be set before EndGame is called.
 */
#include "match/board/Duel.h"

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/GameModeManager.h"
#include "match/board/OpponentStage.h"
#include "match/board/Profile.h"
#include "match/board/TableTop.h"

using Engine::Ref;

namespace {

constexpr float kTableSetUpTime = 0.5f;
constexpr float kTurnsDelay = 0.1f;

}  // namespace

ULVARO_REGISTER(Duel);

void Duel::Describe(Engine::TypeBuilder<Duel>& type) {
    type.Base<GameMode>().Field("opponent", &Duel::opponent);
}

void Duel::WhenEnabled() {
    if (std::exchange(played, false)) {
        RecycleGame();
    }
}

// Reads `board`, which WhenLoaded sets, so SetOpponent must wait until the mode has loaded.
Player& Duel::OpponentSide() const {
    return *board->GetPseudoControlledPlayer();
}

void Duel::OnStartGame() {
    played = true;
    noContest = false;
    isStartAnnounced = false;
    OpponentStage* stage = Engine::Provided<OpponentStage>();
    // Asked before ShowOpponent changes what is on show. Without a stage the wait below is just 0
    // + 0.5 seconds.
    const float entranceTime = stage != nullptr ? stage->SetupTime(*opponent->profile) : 0;
    tableTop->Show();
    if (stage != nullptr) {
        stage->ShowOpponent(*opponent->profile);
    }
    RunAfter(entranceTime + kTableSetUpTime, [this] {
        isStartAnnounced = true;
        GameModeManager::Instance()->TriggerGameModeStartListeners<Duel>(*this);
        startTime = static_cast<int>(Engine::Time::UnscaledNow());
    });
}

void Duel::SetTheStage() {
    // The set-up then finds the opponent already shown, and the game begins without a walk-on.
    if (OpponentStage* stage = Engine::Provided<OpponentStage>(); stage != nullptr && opponent && opponent->profile) {
        stage->ShowOpponent(*opponent->profile);
    }
}

void Duel::StartTurns() {
    RunAfter(kTurnsDelay, [this] { board->turnManager->StartTurns(); });
}

void Duel::QuitGame() {
    // `inGame` is already true during the entrance. Ending then would send the listeners an end
    // for a start they never heard.
    if (inGame && isStartAnnounced) {
        forfeiter = board->GetPlayerControlledPlayer();
        EndGame();
    }
}

void Duel::EndAsNoContest() {
    if (inGame && isStartAnnounced) {
        noContest = true;
        EndGame();
    }
}

void Duel::OnEndGame() {
    // A forfeit can come at any moment. Stones in the air may still land, but no turn begins until the recycle.
    StopAllRoutines();
    board->turnManager->Halt(*this);
    board->DisableAllSlots();

    GameModeManager& manager = *GameModeManager::Instance();
    const GameResults results = manager.TriggerGameResultPreparationListeners(BuildResults(), gameTags);
    for (const PlayerGameResult& loser : results.losers) {
        loser.profile->OnDefeat(results);
    }
    if (!results.isNoContest) {
        victor->controller->profile->OnVictory(results);
    }

    // The listeners still find the current mode and its GameId here; EndCurrentGameMode clears
    // both, so it comes last.
    manager.TriggerGameModeEndListeners<Duel>(*this, results);
    gameOverDisplay->ShowResults(results);
    manager.EndCurrentGameMode(results);
}

GameResults Duel::BuildResults() {
    GameResults results{.gameId = GameId};
    if (noContest) {
        results.isNoContest = true;
    } else if (forfeiter) {
        // With two sides, the player after the forfeiter is the other one, who wins.
        victor = board->GetNextPlayer(forfeiter);
        results.isForfeited = true;
        results.forfeiter = forfeiter->GetResults();
    }
    if (!noContest) {
        results.winner = victor->GetResults();
        for (const Ref<Player>& player : board->players) {
            if (player != victor) {
                results.losers.push_back(player->GetResults());
            }
        }
    }
    results.numberOfTurns = board->turnManager->GetNumberOfTurns();
    // `startTime` was cut to whole seconds: a start at 12.7 counts as 12, so an end at 72.5 gives
    // 60.5.
    results.timeTaken = static_cast<float>(Engine::Time::UnscaledNow() - startTime);
    return results;
}
