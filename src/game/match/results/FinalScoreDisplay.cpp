/*
 * Writes the local player's score and the highest score among the other players into the text on
 * its node.
 */
#include "game/match/results/FinalScoreDisplay.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "match/modes/GameResults.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(FinalScoreDisplay);

void FinalScoreDisplay::Describe(Engine::TypeBuilder<FinalScoreDisplay>& /*type*/) {}

void FinalScoreDisplay::Show(const GameResults& results) const {
    const Engine::Ref<Profile> player = CharacterManager::Player();
    const int own = results.GetPlayerGameResult(player).score;
    // Starts at 0 if the player won, as the winner's score is then their own. If they lost with 12
    // to a 20 and another loser had 15, the line reads 12 : 20.
    int others = results.IsWinner(player) ? 0 : results.winner.score;
    for (const auto& loser : results.losers) {
        if (loser.profile != player) {
            others = std::max(others, loser.score);
        }
    }
    GetNode().Find<Engine::RichText>()->SetText(Engine::Format("{0} : {1}", own, others));
}
