/*
 * Runs a game against one opponent, from the walk-on to the results. OnStartGame shows the table
 * and the opponent and, after a wait, announces the start; the first turn then waits until a
 * listener calls StartTurns. Quitting and a no contest each leave a mark in a field before
 * EndGame, and BuildResults turns that mark into the results which OnEndGame passes round.
 */
#include "game/engine/modes/Duel.h"

#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/TableTop.h"
#include "game/engine/modes/GameModeManager.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/player/Profile.h"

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
    // The flag is cleared as it is read, so a table that has been played on is recycled once, and
    // an unused one is left alone.
    if (std::exchange(played, false)) {
        RecycleGame();
    }
}

Player& Duel::OpponentSide() const {
    return *board->GetPseudoControlledPlayer();
}

void Duel::OnStartGame() {
    played = true;
    noContest = false;
    isStartAnnounced = false;
    AvatarManager& avatars = *AvatarManager::Instance();
    // Asked before the transition below, since an opponent who is already shown needs no walk-on.
    const float entranceTime = avatars.GetSetupTime(*opponent->profile);
    tableTop->Show();
    avatars.TransitionToOpponent(*opponent->profile);
    // Until this runs, QuitGame and EndAsNoContest do nothing, so nobody hears the end of a game
    // whose start was not announced. An entrance of 1 second makes the wait 1.5 seconds.
    RunAfter(entranceTime + kTableSetUpTime, [this] {
        isStartAnnounced = true;
        GameModeManager::Instance()->TriggerGameModeStartListeners<Duel>(*this);
        startTime = static_cast<int>(Engine::Time::UnscaledNow());
    });
}

void Duel::SetTheStage() {
    // The set-up then finds the opponent already shown, and the game begins without a walk-on.
    if (opponent && opponent->profile) {
        AvatarManager::Instance()->TransitionToOpponent(*opponent->profile);
    }
}

void Duel::StartTurns() {
    RunAfter(kTurnsDelay, [this] { board->turnManager->StartTurns(); });
}

void Duel::QuitGame() {
    if (inGame && isStartAnnounced) {
        // Quitting counts against the human's side, whoever's turn it is.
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
    // The listeners' answer replaces the built results, so everything below must read this copy.
    const GameResults results = manager.TriggerGameResultPreparationListeners(BuildResults(), gameTags);
    for (const PlayerGameResult& loser : results.losers) {
        loser.profile->OnDefeat(results);
    }
    // A no contest has an empty list of losers too, so neither profile records anything.
    if (!results.isNoContest) {
        victor->controller->profile->OnVictory(results);
    }

    manager.TriggerGameModeEndListeners<Duel>(*this, results);
    gameOverDisplay->ShowResults(results);
    manager.EndCurrentGameMode(results);
}

GameResults Duel::BuildResults() {
    GameResults results{.gameId = GameId};
    if (noContest) {
        results.isNoContest = true;
    } else if (forfeiter) {
        // After a forfeit the victor is worked out here; a game played to its end must have set it
        // already.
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
    // The start was cut to whole seconds: from 100.8 to 160.5 this gives 60.5.
    results.timeTaken = static_cast<float>(Engine::Time::UnscaledNow() - startTime);
    return results;
}
