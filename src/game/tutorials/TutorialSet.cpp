/*
 * Chooses which tutorial runs in a game, in the order of the rules. A game start or the end of a
 * tutorial triggers the choice, and tutorialActive bars a game start from choosing while one is
 * under way. Recycling the table resets that state.
 */
#include "game/tutorials/TutorialSet.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "game/tutorials/ExplanationDisplay.h"
#include "game/tutorials/Tutorial.h"
#include "match/board/Duel.h"

ULVARO_REGISTER(TutorialSet);
ULVARO_REGISTER(TutorialRule);

void TutorialSet::Describe(Engine::TypeBuilder<TutorialSet>& type) {
    type.Base<RuleSet>()
        .Field("indicatorParent", &TutorialSet::indicatorParent)
        .Field("explanationDisplay", &TutorialSet::explanationDisplay);
}

std::vector<Engine::Ref<Tutorial>> TutorialSet::Tutorials() const {
    std::vector<Engine::Ref<Tutorial>> tutorials;
    for (const auto& rule : rules.All()) {
        if (const auto tutorial = rule.As<Tutorial>()) {
            tutorials.push_back(tutorial);
        }
    }
    return tutorials;
}

ExplanationDisplay& TutorialSet::Explanation() const {
    return *explanationDisplay;
}

Engine::Node& TutorialSet::IndicatorParent() const {
    return *indicatorParent;
}

void TutorialSet::OnTutorialFinish() {
    // Cleared before the next call, which sets it again if it begins another tutorial.
    tutorialActive = false;
    if (continuing) {
        CallNextTutorial();
    }
}

void TutorialSet::OnRecycle() {
    continuing = true;
    tutorialActive = false;
}

void TutorialSet::WhenStarted() {
    // Listens to duels with the Challenge tag, so other games begin no tutorial.
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Challenge);
}

void TutorialSet::OnGameModeStart(GameMode& /*gameMode*/) {
    if (IsEnabled() && !tutorialActive) {
        CallNextTutorial();
    }
}

void TutorialSet::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    for (const auto& tutorial : Tutorials()) {
        // A forced replay therefore lasts for one game at most.
        tutorial->forceActive = false;
    }
}

void TutorialSet::CallNextTutorial() {
    const auto tutorials = Tutorials();
    // The first valid tutorial wins, so a forced one waits behind an earlier one that applies. If
    // none is valid, tutorialActive stays false.
    if (const auto next = std::ranges::find_if(tutorials, &Tutorial::IsValid); next != tutorials.end()) {
        (*next)->Begin();
        tutorialActive = true;
    }
}

void TutorialRule::Describe(Engine::TypeBuilder<TutorialRule>& type) {
    type.Base<RuleSetNotifyRule>();
}
