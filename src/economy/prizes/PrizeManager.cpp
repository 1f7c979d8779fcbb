/*
 * Works out a game's prizes while its results are prepared, stores them by game id, and pays them
 * at the end if the player won. Preparation has to run before the end of the game, which pays from
 * the stored list.
 */
#include "economy/prizes/PrizeManager.h"

#include "match/board/Duel.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

void PrizeManager::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, Tags());
    GameModeManager::Instance()->AddGameResultPreparationListener(this, Tags());
}

GameResults PrizeManager::OnGameResultPreparation(GameResults gameResults) {
    gameResults.prizes = GetPrizes(gameResults);
    // Drops the lists of all other games, so the map holds just this one's.
    std::erase_if(gamePrizes, [&](const auto& entry) { return entry.first != gameResults.gameId; });
    gamePrizes[gameResults.gameId] = gameResults.prizes;
    return gameResults;
}

void PrizeManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& gameResults) {
    if (gameResults.IsWinner(CharacterManager::Player())) {
        ClaimPrizes(gamePrizes.at(gameResults.gameId));
    }
}

void PrizeManager::ClaimPrizes(const Prize::List& prizes) {
    Prize::Claim(prizes);
    // Told only after every prize is granted.
    claimedListeners.Trigger(&PrizesClaimedListener::OnPrizesClaimed, prizes);
}

// The pointer leads into the map, so the next game's preparation invalidates it. Null means that
// nothing is stored for the id.
const Prize::List* PrizeManager::StoredPrizes(const std::string& gameId) const {
    const auto entry = gamePrizes.find(gameId);
    return entry != gamePrizes.end() ? &entry->second : nullptr;
}

Prize::List PrizeManager::GetClaimedPrizes(const std::string& gameId) const {
    const auto entry = gamePrizes.find(gameId);
    return OnGetClaimedPrizes(entry != gamePrizes.end() ? entry->second : Prize::List{});
}
