#pragma once

#include "foundation/audio/Noise.h"
#include "match/board/VictoryRule.h"

namespace Engine {
class Clip;
}

namespace Tamsel {
class Animatable;
}

/// A display below the board that takes one step of the victory sequence.
class VictoryStepDisplay : public Engine::Component, public VictoryRule::VictorFoundListener {
protected:
    explicit VictoryStepDisplay(int order) : order(order) {}

    Engine::Ref<Board> board;
    Engine::Ref<VictoryRule> victoryRule;

private:
    void WhenStarted() override;

    int order;
};

/// Destroys the stones that a store holds above the target, so that no final score exceeds it.
class ExtraStoneSacrificeDisplay : public VictoryStepDisplay {
public:
    static void Describe(Engine::TypeBuilder<ExtraStoneSacrificeDisplay>& type);

    ExtraStoneSacrificeDisplay() : VictoryStepDisplay(VictoryRule::kSacrificeStep) {}

private:
    float OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) override;
};

/// Marks each empty row with the effect below it.
class EmptyRowDisplay : public VictoryStepDisplay {
public:
    static void Describe(Engine::TypeBuilder<EmptyRowDisplay>& type);

    EmptyRowDisplay() : VictoryStepDisplay(VictoryRule::kEmptyRowStep) {}

private:
    float OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) override;
};

/// Sends the victor's count flying to the target when it was reached, and otherwise makes that count jump.
class TargetVictoryDisplay : public VictoryStepDisplay, public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<TargetVictoryDisplay>& type);

    TargetVictoryDisplay() : VictoryStepDisplay(VictoryRule::kTargetStep) {}

    void OnRecycle() override;

private:
    float OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) override;
    void DisplayReach(const Player& player);
    void DisplayDefaultWinAnimation(const Player& player) const;
    void ShowStoreCounts(bool shown) const;

    Engine::Ref<Engine::Clip> boardAnimation;
    Engine::Ref<Tamsel::Animatable> playerTargetReach;
    Engine::Ref<Tamsel::Animatable> opponentTargetReach;
    Engine::Ref<Tamsel::Animatable> victoryTarget;
    Brumo::Noise victoryTargetNoise;
    Engine::Ref<Engine::Clip> storeAnimation;
    std::vector<Engine::Ref<Engine::RichText>> opponentCounters;
    std::vector<Engine::Ref<Engine::RichText>> playerCounters;
    Engine::Ref<Tamsel::Effect> landEffect;
    Engine::Ref<Tamsel::Effect> victoryScoreEffect;
};
