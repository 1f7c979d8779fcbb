/*
 * Shows a sign on the result screen after a won lesson and hides it again. OnTutorialBegun hooks
 * up the screen and the button and sets `active`; the declaration of a win uses that flag up, so
 * the sign is shown once per lesson. A tap on the button or a recycle puts the sign away.
 */
#include "game/tutorials/LevelUpAppendage.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Button.h"
#include "match/board/Board.h"
#include "match/board/GameMode.h"
#include "ui/widgets/Fader.h"

ULVARO_REGISTER(LevelUpAppendage);

namespace {

constexpr float kFadeTime = 0.3f;
constexpr float kShowDelay = 1;

}  // namespace

void LevelUpAppendage::Describe(Engine::TypeBuilder<LevelUpAppendage>& type) {
    type.Field("levelUpSign", &LevelUpAppendage::levelUpSign)
        .Field("active", &LevelUpAppendage::active, Engine::Transient{});
}

void LevelUpAppendage::OnTutorialBegun() {
    // The cast gives nothing if the mode's result screen is of another kind, and the sign then has
    // no declaration to wait for.
    if (const auto screen = GetBoard().gameMode->gameOverDisplay.As<GameOverDisplay>()) {
        screen->AddDeclarationCompleteListener(*this);
    }
    if (levelUpSign) {
        if (const auto parent = levelUpSign->GetNode().Parent()) {
            // The search starts at the sign's parent to reach a button beside it, and takes in
            // inactive ones because the result page may still be hidden.
            nextButton = parent->FindBelow<Engine::Button>(Engine::Include::Inactive);
        }
    }
    if (nextButton) {
        // Removing first keeps a repeated lesson from stacking handlers, which would run the tap
        // several times.
        nextButton->clicked.RemoveAll(*this);
        nextButton->clicked.Add(*this, [this] { OnNextButtonClicked(); });
    }
    active = true;
}

void LevelUpAppendage::OnDeclarationComplete(bool win) {
    if (active && win) {
        if (levelUpSign) {
            levelUpSign->Show(kShowDelay, kFadeTime);
        }
        active = false;
    }
}

void LevelUpAppendage::OnNextButtonClicked() {
    if (levelUpSign) {
        levelUpSign->Hide(0, kFadeTime);
    }
    if (nextButton) {
        nextButton->clicked.RemoveAll(*this);
    }
}

void LevelUpAppendage::OnRecycle() {
    // Cleared before the early return, so that a lesson which ended without a win cannot show its
    // sign in a later game.
    active = false;
    if (!levelUpSign) {
        return;
    }
    // A rematch or the next challenger starts while the page is still leaving; the sign leaves with it. Otherwise
    // the page has gone, and with it any fade that it cut short.
    if (levelUpSign->GetNode().IsActiveInScene()) {
        levelUpSign->Hide(0, kFadeTime);
    } else {
        levelUpSign->HideNow();
    }
}
