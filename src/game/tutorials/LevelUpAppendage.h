#pragma once

#include "game/match/results/GameOverDisplay.h"
#include "game/tutorials/TutorialAppendage.h"
#include "match/modes/Recyclable.h"

class Fader;

namespace Engine {
class Button;
}

/// The level-up sign of a lesson: it fades in once the lesson's game has been declared won, and out again when the
/// player taps the button beside it.
class LevelUpAppendage : public TutorialAppendage,
                         public GameOverDisplay::DeclarationCompleteListener,
                         public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<LevelUpAppendage>& type);

    void OnTutorialBegun() override;
    void OnDeclarationComplete(bool win) override;
    /// Also puts away a sign that a game left showing, as when the player leaves by another button than Next.
    void OnRecycle() override;
    void OnNextButtonClicked();

    Engine::Ref<Fader> levelUpSign;

private:
    /// The sign is still to be shown in this game.
    bool active = false;
    Engine::Ref<Engine::Button> nextButton;
};
