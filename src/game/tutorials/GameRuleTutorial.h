#pragma once

#include "game/tutorials/Tutorial.h"
#include "match/powerups/Affect.h"

/// Teaches the rules in the first games of the campaign, one step for each of the human's moves. For its game it
/// switches off the rules that have not been taught yet, may lower the target, and scales the points up to three stars
/// at most.
class GameRuleTutorial : public Tutorial {
public:
    /// The rules that stay on. The values combine, and `None` changes nothing.
    enum class OverrideRules { None = 0, Victory = 1, FreeTurn = 2, Capture = 4 };

    static void Describe(Engine::TypeBuilder<GameRuleTutorial>& type);

    bool IsLearned() const override { return false; }
    Engine::Ref<Engine::Sprite> PreviewImage() const override { return previewImage; }
    /// That of the step on its own node.
    std::string Title() const override;
    Engine::Color Color() const override { return previewColor; }

    void OnRecycle() override;

private:
    bool OnIsValid() const override;
    void OnBegin() override;
    void OnEndTutorial() override;
    void ShowStepExplanation(TutorialStep& step) override;

    void ImplementRuleOverrides();
    template <class RuleClass>
    void KeepOnlyIf(OverrideRules flag) const;

    /// The challengers' levels at which it runs, on every visit.
    std::vector<int> levels;
    int gameRuleStage = 0;
    OverrideRules overrideRules = OverrideRules::None;
    int victoryBallAmount = 0;
    float scoreMultiplier = 1;
    bool continuable = false;
    bool provideApprenticeAchievement = false;
    Engine::Ref<Engine::Sprite> previewImage;
    Engine::Color previewColor;

    Affect<float>::Handle scoreMultiplierAffect;
    Affect<float>::Handle maxRankOverrideAffect;
};

void Describe(Engine::EnumBuilder<GameRuleTutorial::OverrideRules>& type);
