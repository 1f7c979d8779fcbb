/*
 * Chooses the moments at which the opponent looks confident, angry or thoughtful. The first two
 * compare the lead at each change of turn with the one they stored at the previous change, so each
 * keeps its own copy. ThinkingReaction stores nothing and relies on chance.
 */
#include "game/match/reactions/Reactions.h"

#include <utility>

#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/RuleBoardManager.h"

namespace {

constexpr float kThinkingChance = 0.4f;

}  // namespace

ULVARO_REGISTER(ConfidentReaction);
ULVARO_REGISTER(AngerReaction);
ULVARO_REGISTER(ThinkingReaction);

void ConfidentReaction::Describe(Engine::TypeBuilder<ConfidentReaction>& type) {
    type.Base<Reaction>().Field("gainThreshold", &ConfidentReaction::gainThreshold);
}

void ConfidentReaction::Initialize() {
    board->ruleManager->GetRule<VictoryRule>()->AddVictorFoundListener(this, VictoryRule::kFirstStep);
}

void ConfidentReaction::PlayerTurnChanged(Player& /*player*/) {
    const int before = std::exchange(opponentLead, OpponentLead());
    // A lead of -1 that becomes 1 plays, but going from -1 to 0 and then to 1 does not, as neither
    // step crosses from behind to ahead. With a threshold of 5, going from 0 to 5 plays as a large
    // gain.
    if ((opponentLead > 0 && before < 0) || opponentLead - before >= gainThreshold) {
        PlayReaction();
    }
}

float ConfidentReaction::OnVictorFound(Player& victor, VictoryRule::VictoryType /*victoryType*/) {
    if (!victor.IsPlayerControlled()) {
        PlayReaction();
    }
    return 0;
}

void AngerReaction::Describe(Engine::TypeBuilder<AngerReaction>& type) {
    type.Base<Reaction>().Field("lossThreshold", &AngerReaction::lossThreshold);
}

void AngerReaction::PlayerTurnChanged(Player& /*player*/) {
    const int before = std::exchange(opponentLead, OpponentLead());
    // Unlike the confident case, a tie counts as a starting point: 0 to -1 plays. So does -2 to -7
    // with a threshold of 5, although the opponent was already behind.
    if ((opponentLead < 0 && before >= 0) || before - opponentLead >= lossThreshold) {
        PlayReaction();
    }
}

void ThinkingReaction::Describe(Engine::TypeBuilder<ThinkingReaction>& type) {
    type.Base<Reaction>();
}

void ThinkingReaction::PlayerTurnChanged(Player& player) {
    // The roll is made only on the opponent's turns, and succeeds in about two of five.
    if (!player.IsPlayerControlled() && U::Roll(kThinkingChance)) {
        PlayReaction();
    }
}
