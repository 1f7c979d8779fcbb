#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "match/board/GameModeManager.h"
#include "match/modes/Recyclable.h"

namespace Engine {
class Button;
}
namespace Tamsel {
class Page;
}
class Powerup;
class PowerupStack;
class Slot;
class Tutorial;
class TutorialSet;

/// One turn of a tutorial: what to say, which buttons may be pressed, and what the board must hold for that to work.
class TutorialStep : public Engine::Component, public Recyclable, public GameModeManager::GameModeListener {
public:
    struct OverrideSlotAmount {
        static void Describe(Engine::TypeBuilder<OverrideSlotAmount>& type);

        Engine::Ref<Slot> slot;
        int amount = 0;
    };

    struct OverridePowerup {
        static void Describe(Engine::TypeBuilder<OverridePowerup>& type);

        Engine::Ref<PowerupStack> powerupStack;
        int index = 0;
        Engine::Ref<Powerup> powerup;
    };

    static void Describe(Engine::TypeBuilder<TutorialStep>& type);

    int GetIndex() const;

    void HighlightValidButtons();
    /// Marks these, and disables every other button of the table until `EnableButtons`.
    void HighlightButtons(const std::vector<Engine::Ref<Engine::Button>>& validButtons);
    /// Enables exactly the buttons that the step disabled, and takes its markers away.
    void EnableButtons();
    void OverrideAmounts() const;
    void OverridePowerups() const;
    void EndStep();

    void OnRecycle() override { EnableButtons(); }

    std::string title;
    /// Empty for a silent step.
    std::string explanation;
    Engine::Ref<Tamsel::Page> extraInfo;
    std::vector<Engine::Ref<Engine::Node>> validButtonsParents;

private:
    void WhenLoaded() override;
    void WhenStarted() override;
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override { EnableButtons(); }

    void PlaceMarker(const Engine::Node& button);
    /// Hands stones over from the pits that are to hold fewer to those that are to hold more, and shows the rest come
    /// and go.
    void ShowStonesMovingToTheirCounts() const;

    /// The template of the marker, if there is to be one.
    Engine::Ref<Engine::Node> highlighter;
    std::vector<OverrideSlotAmount> overrideSlotAmounts;
    std::vector<OverridePowerup> overridePowerups;

    Engine::Ref<TutorialSet> tutorialSet;
    Engine::Ref<Tutorial> tutorial;
    std::vector<Engine::Ref<Engine::Button>> disabledButtons;
    std::vector<Engine::Ref<Engine::Button>> listeningButtons;
    std::vector<Engine::Ref<Engine::Node>> highlighters;
};
