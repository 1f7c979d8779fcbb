/*
 * Folds each finished duel into the player's statistics. Games marked as no contest are left out
 * altogether, so they change neither the counts nor the average.
 */
#include "game/campaign/GameStatTracker.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Duel.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(GameStatTracker);

void GameStatTracker::Describe(Engine::TypeBuilder<GameStatTracker>& /*type*/) {}

void GameStatTracker::UpdateGameStats(GameStats& stats, const GameResults& results) {
    PlayerProfile& player = CharacterManager::Player();
    if (results.IsWinner(player)) {
        ++stats.wins;
    } else {
        // Whatever is not a win is a loss. Forfeits are counted only here, so a win by the other
        // side's forfeit does not add one.
        ++stats.losses;
        stats.forfeits += results.isForfeited ? 1 : 0;
    }
    const PlayerGameResult own = results.GetPlayerGameResult(player);
    stats.powerupsUsed += own.powerupsUsed;
    // Takes the count before this game, which the average needs as its old weight: an average of
    // 10 over 4 games and a new score of 20 give 60 / 5 = 12.
    const auto played = static_cast<float>(stats.playedGames++);
    stats.averageScore = (stats.averageScore * played + static_cast<float>(own.score)) / (played + 1);
}

void GameStatTracker::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this);
}

void GameStatTracker::OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) {
    if (gameResults.isNoContest) {
        return;
    }
    PlayerProfile& player = CharacterManager::Player();
    UpdateGameStats(gameMode.HasGameTag(GameTag::Multiplayer) ? player.multiplayerStats : player.challengeStats,
                    gameResults);
}
