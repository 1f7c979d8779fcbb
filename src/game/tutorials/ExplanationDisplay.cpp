/*
 * Fills in the title and text of a tutorial step and turns the book to the explanation page;
 * hiding turns it back to the default page.
 */
#include "game/tutorials/ExplanationDisplay.h"

#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/tutorials/TutorialStep.h"
#include "match/board/Duel.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(ExplanationDisplay);

void ExplanationDisplay::Describe(Engine::TypeBuilder<ExplanationDisplay>& type) {
    type.Field("titleText", &ExplanationDisplay::titleText)
        .Field("explanationText", &ExplanationDisplay::explanationText)
        .Field("explanationPage", &ExplanationDisplay::explanationPage);
}

void ExplanationDisplay::ShowStepExplanation(const TutorialStep& tutorialStep) {
    // Both texts are set before the page turns, so that it does not come in with the words of the
    // previous step.
    titleText->SetText(tutorialStep.title);
    explanationText->SetText(tutorialStep.explanation);
    GetNode().Find<Tamsel::Book>()->GoToPage(*explanationPage);
}

void ExplanationDisplay::HideExplanation() {
    GetNode().Find<Tamsel::Book>()->GoToDefault();
}

void ExplanationDisplay::WhenStarted() {
    // The end of a challenge duel hides the explanation, so one left open does not stay on into
    // the next game.
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
}
