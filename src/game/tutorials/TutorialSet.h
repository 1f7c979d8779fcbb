#pragma once

#include "match/board/GameModeManager.h"
#include "match/modes/Recyclable.h"
#include "match/rules/RuleSet.h"

class ExplanationDisplay;
class Tutorial;

/// All the tutorials of the table. At the start of a campaign game it begins the first that applies, and never has more
/// than one under way. While it is disabled it begins none.
class TutorialSet : public RuleSet, public Recyclable, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<TutorialSet>& type);

    std::vector<Engine::Ref<Tutorial>> Tutorials() const;
    ExplanationDisplay& Explanation() const;
    Engine::Node& IndicatorParent() const;

    void OnTutorialFinish();
    void OnRecycle() override;

    /// Whether the end of a tutorial begins the next that applies.
    bool continuing = true;

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;

    void CallNextTutorial();

    Engine::Ref<Engine::Node> indicatorParent;
    Engine::Ref<ExplanationDisplay> explanationDisplay;
    bool tutorialActive = false;
};

/// Stands among the board's rules, and relays the game to the tutorial set.
class TutorialRule : public RuleSetNotifyRule {
public:
    static void Describe(Engine::TypeBuilder<TutorialRule>& type);
};
