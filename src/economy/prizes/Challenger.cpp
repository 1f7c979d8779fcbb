/*
 * Answers what prizes need to know of a campaign opponent, from two sources: the opponent's own
 * profile in the running game, and the player's saved challenger progress.
 */
#include "economy/prizes/Challenger.h"

#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "match/board/Player.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

int Challenger::CurrentLevel() {
    return CharacterManager::Player().challengerProgressV2.GetCurrentChallenger()->level;
}

const Challenger& Challenger::Of(const GameMode& gameMode) {
    return *gameMode.board->GetPseudoControlledPlayer()->controller->profile.As<Challenger>();
}

// Progress is looked up by level, and a level without a record gives `Rank::None`.
Rank Challenger::BestRank() const {
    const auto progress = CharacterManager::Player().challengerProgressV2.GetChallengerProgress(ChallengerLevel());
    return progress ? progress->rank : Rank::None;
}
