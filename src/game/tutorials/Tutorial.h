#pragma once

#include "engine/math/Color.h"
#include "match/board/BoardDesign.h"
#include "match/board/Rule.h"
#include "match/modes/Recyclable.h"

namespace Engine {
class Sprite;
}
class TutorialSet;
class TutorialStep;

/// A lesson inside a real game: the steps at and below its node, one for each of the human's turns. It is a rule that
/// is enabled only for the game in which it begins. Subclasses decide when it applies and what it records.
class Tutorial : public Rule, public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<Tutorial>& type);

    /// Whether it should begin now. One that has ended does not begin again in the same game.
    bool IsValid() const { return !hasEnded && (forceActive || OnIsValid()); }
    void Begin();
    void EndTutorial();

    /// The last one once all are done. Throws without any.
    TutorialStep& CurrentStep() const;
    const std::vector<Engine::Ref<TutorialStep>>& Steps() const { return tutorialSteps; }
    bool HasStepsLeft() const { return stepIndex < tutorialSteps.size(); }
    void NextStep() { ++stepIndex; }
    /// Ends the tutorial when no step is left.
    void ShowCurrentStep();
    void NotifyValidButtonPressed() { OnValidButtonPressed(); }

    /// Its place among the tutorials beside it, from 1.
    int OrderId() const;
    /// These four are for the list of learned tutorials.
    virtual bool IsLearned() const = 0;
    virtual Engine::Ref<Engine::Sprite> PreviewImage() const = 0;
    virtual std::string Title() const = 0;
    virtual Engine::Color Color() const = 0;

    /// The human's turn shows the current step, and the human's move ends it.
    void TurnStarted(Player& player) override;
    void MoveMade(Move& move) override;
    void OnRecycle() override;

    /// Makes it begin in the next game even if it does not apply, for a replay.
    bool forceActive = false;
    /// From its beginning until its end or the recycle.
    bool IsActive() const { return IsEnabled() && !hasEnded; }

protected:
    virtual bool OnIsValid() const = 0;
    virtual void OnBegin() = 0;
    virtual void OnEndTutorial() = 0;
    virtual void HighlightValidButtons(TutorialStep& step);
    virtual void ShowStepExplanation(TutorialStep& step);
    virtual void OnValidButtonPressed() {}

    bool IsHumansTurn() const;
    /// Gives this game a lower target; 0 leaves it alone.
    void OverrideVictoryTarget(int amount) const;

    Engine::Ref<TutorialSet> tutorialSet;

private:
    void WhenLoaded() override;

    void ShowTutorialStep(TutorialStep& step);
    void SubmitBoardDesign() const;
    void ClearBoardDesign() const;

    bool submitBoardDesign = false;
    BoardDesign boardDesign;
    std::vector<Engine::Ref<TutorialStep>> tutorialSteps;
    std::size_t stepIndex = 0;
    bool hasEnded = false;
};
