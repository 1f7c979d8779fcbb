#pragma once

#include "game/match/encouragements/Encouragement.h"

// The encouragements that judge a single move of the human.

/// For a sowing that comes round to the pit it began in.
class LooperEncouragement : public Encouragement {
public:
    static void Describe(Engine::TypeBuilder<LooperEncouragement>& type);

    void MoveCompleted(const MoveResults& moveResults) override;

private:
    Mercantile::CurrencyAmount perLoop;
};

/// For a free turn, while the player is learning of them.
class ExtraTurnEncouragement : public Encouragement, public Rule::RuleActivatedListener {
public:
    static void Describe(Engine::TypeBuilder<ExtraTurnEncouragement>& type);

    /// Stops listening.
    void ClearOut();

private:
    void WhenStarted() override;
    void OnRuleActivated(Rule& rule) override;
};
