#pragma once

#include "engine/scene/Component.h"
#include "match/board/GameModeManager.h"

namespace Engine {
class RichText;
}
namespace Tamsel {
class Page;
}
class TutorialStep;

/// The panel that says what a tutorial step wants. It is a page of the book on its node, whose default page is empty.
class ExplanationDisplay : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<ExplanationDisplay>& type);

    void ShowStepExplanation(const TutorialStep& tutorialStep);
    void HideExplanation();

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override { HideExplanation(); }

    Engine::Ref<Engine::RichText> titleText;
    Engine::Ref<Engine::RichText> explanationText;
    Engine::Ref<Tamsel::Page> explanationPage;
};
