/*
 * Declares a rule that joins a sowing when it is made and decides at its completion, with a fixed
 * number of rank points for each free turn.
 */
#pragma once

#include "match/board/Move.h"
#include "match/board/Rule.h"

namespace Engine {
class Clip;
}

namespace Tamsel {
class Effect;
}

/// Gives the mover another turn when the last stone falls into their own store.
class FreeTurnRule : public Rule, public RankableRule, public Move::MoveCompleteListener {
public:
    static void Describe(Engine::TypeBuilder<FreeTurnRule>& type);

    const MindRule* Model() const override;
    void MoveMade(Move& move) override;
    float RankPoints() const override { return rankPoints; }
    Engine::Ref<Engine::Rect> RankPointsSource() const override { return rankPointsSource; }

private:
    void OnMoveComplete(const MoveResults& moveResults) override;

    float rankPoints = 0;
    Engine::Ref<Tamsel::Effect> freeTurnEffect;
    Engine::Ref<Engine::Clip> boardAnimation;
    // Empty until the first free turn, and afterwards the rectangle of the slot where the latest
    // one was earned.
    Engine::Ref<Engine::Rect> rankPointsSource;
};
