/*
 * Carries a lesson through a game as a cycle of turns. Begin enables the rule, each human turn
 * shows the step at stepIndex, and the human's move closes that step and advances the index. The
 * turn that finds no step left ends the tutorial, which hands control back to the TutorialSet.
 * Being enabled and not yet ended together make a tutorial active, and the turn and move handlers
 * do nothing otherwise.
 */
#include "game/tutorials/Tutorial.h"

#include <algorithm>

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/tutorials/ExplanationDisplay.h"
#include "game/tutorials/TutorialAppendage.h"
#include "game/tutorials/TutorialReports.h"
#include "game/tutorials/TutorialSet.h"
#include "game/tutorials/TutorialStep.h"
#include "match/board/Board.h"
#include "match/board/Player.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/VictoryRule.h"

ULVARO_REGISTER(Tutorial);

void Tutorial::Describe(Engine::TypeBuilder<Tutorial>& type) {
    type.Field("submitBoardDesign", &Tutorial::submitBoardDesign)
        .Field("boardDesign", &Tutorial::boardDesign)
        .Field("forceActive", &Tutorial::forceActive);
}

void Tutorial::Begin() {
    SetEnabled(true);
    if (submitBoardDesign) {
        SubmitBoardDesign();
    }
    OnBegin();
    std::ranges::for_each(GetNode().FindAll<TutorialAppendage>(), &TutorialAppendage::OnTutorialBegun);
    if (auto* reports = Engine::Provided<TutorialReports>()) {
        reports->RegisterTutorialStarted(*this);
    }
}

void Tutorial::EndTutorial() {
    // The order matters because OnTutorialFinish may begin the next tutorial at once. The flag
    // must be set by then, or a forced tutorial would be valid again. The board design must be
    // cleared by then, or the clearing would wipe the design that the next one submits.
    // OnEndTutorial must have recorded the lesson, since OnIsValid may read that record.
    hasEnded = true;
    ClearBoardDesign();
    OnEndTutorial();
    tutorialSet->OnTutorialFinish();
    std::ranges::for_each(GetNode().FindAll<TutorialAppendage>(), &TutorialAppendage::OnTutorialEnded);
    if (auto* reports = Engine::Provided<TutorialReports>()) {
        reports->RegisterTutorialCompleted(*this);
    }
}

TutorialStep& Tutorial::CurrentStep() const {
    // The index can run past the end: with one step, using the powerup makes it 1, and the move
    // that follows still gets step 0 to close. Without steps, size() - 1 wraps to the largest
    // value, so at(0) throws.
    return *tutorialSteps.at(std::min(stepIndex, tutorialSteps.size() - 1));
}

// With two steps, the human's third turn ends the tutorial, not the second move.
void Tutorial::ShowCurrentStep() {
    if (HasStepsLeft()) {
        ShowTutorialStep(CurrentStep());
    } else {
        EndTutorial();
    }
}

int Tutorial::OrderId() const {
    const auto siblings = GetNode().Parent()->FindAllBelow<Tutorial>();
    return 1 + static_cast<int>(std::ranges::find(siblings, this, &Engine::Ref<Tutorial>::Get) - siblings.begin());
}

void Tutorial::TurnStarted(Player& player) {
    if (IsActive() && player.IsPlayerControlled()) {
        ShowCurrentStep();
    }
}

void Tutorial::MoveMade(Move& /*move*/) {
    if (IsActive() && IsHumansTurn()) {
        // Closed before the index advances, since CurrentStep depends on it.
        CurrentStep().EndStep();
        NextStep();
    }
}

void Tutorial::OnRecycle() {
    // Asked before the lines below, which reset both values that IsActive reads.
    if (IsActive()) {
        ClearBoardDesign();  // Its game was given up, and the next must not start from the lesson's board.
    }
    SetEnabled(false);
    stepIndex = 0;
    hasEnded = false;
}

void Tutorial::HighlightValidButtons(TutorialStep& step) {
    step.HighlightValidButtons();
}

void Tutorial::ShowStepExplanation(TutorialStep& step) {
    if (!step.explanation.empty()) {
        tutorialSet->Explanation().ShowStepExplanation(step);
    }
}

bool Tutorial::IsHumansTurn() const {
    return board->turnManager->activePlayer->IsPlayerControlled();
}

void Tutorial::OverrideVictoryTarget(int amount) const {
    if (const auto rule = board->ruleManager->GetRule<VictoryRule>(); amount != 0 && rule && rule->IsEnabled()) {
        rule->SetVictoryBallAmount(amount);
    }
}

void Tutorial::WhenLoaded() {
    // The list is fixed here: inactive nodes are searched too, then steps that are disabled or on
    // an inactive node are dropped. A step switched off later keeps its turn.
    tutorialSteps = GetNode().FindAllBelow<TutorialStep>(Engine::Include::Inactive);
    std::erase_if(tutorialSteps, [](const auto& step) { return !step->IsEnabled() || !step->GetNode().IsActive(); });
    tutorialSet = GetNode().FindAbove<TutorialSet>(Engine::Include::Inactive);
    SetEnabled(false);
}

void Tutorial::ShowTutorialStep(TutorialStep& step) {
    // Counts and powerups come first, because the highlighting may search the bar for the powerup
    // that the step has just put there.
    step.OverrideAmounts();
    step.OverridePowerups();
    HighlightValidButtons(step);
    ShowStepExplanation(step);
    if (auto* reports = Engine::Provided<TutorialReports>()) {
        reports->RegisterTutorialStepCompleted(step);
    }
}

void Tutorial::SubmitBoardDesign() const {
    for (const BoardDesign::PlayerSlotDesign& design : boardDesign.playerSlotDesigns) {
        design.player->slotDesign = design;
    }
}

void Tutorial::ClearBoardDesign() const {
    // Resets all players of the board, not just those named in the design.
    for (const auto& player : board->players) {
        player->slotDesign.reset();
    }
}
