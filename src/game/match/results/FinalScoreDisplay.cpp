#include "game/match/results/FinalScoreDisplay.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/engine/modes/GameResults.h"

ULVARO_REGISTER(FinalScoreDisplay);

void FinalScoreDisplay::Describe(Engine::TypeBuilder<FinalScoreDisplay>& /*type*/) {}

void FinalScoreDisplay::Show(const GameResults& results) const {
    int others = 0;
    for (const auto& loser : results.losers) {
        others = std::max(others, loser.score);
    }
    GetNode().Find<Engine::RichText>()->SetText(Engine::Format("{0} : {1}", results.winner.score, others));
}
