/*
 * Swaps the corner's two buttons as games start and end, and sends their taps on: pausing to the
 * current mode, settings and quitting to their popups. A swap plays the leaving button's clip
 * backwards before the other appears.
 */
#include "game/match/TopRightButton.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "game/match/ForfeitGameDisplay.h"
#include "game/match/Pause.h"
#include "ui/shell/SettingsDisplay.h"
#include "ui/shell/UIManager.h"

using Engine::Ref;

ULVARO_REGISTER(TopRightButton);

void TopRightButton::Describe(Engine::TypeBuilder<TopRightButton>& type) {
    type.Field("pause", &TopRightButton::pause)
        .Field("settings", &TopRightButton::settings)
        .Field("show", &TopRightButton::show)
        .Method("OnTapPause", &TopRightButton::OnTapPause)
        .Method("OnTapSettings", &TopRightButton::OnTapSettings)
        .Method("OnTapQuitGame", &TopRightButton::OnTapQuitGame);
}

void TopRightButton::SwitchTo(Ref<Tamsel::Animatable> coming, Ref<Tamsel::Animatable> leaving) {
    wanted = coming;
    leaving->PlayReverse(show).Then(*this, [this, coming, leaving] {
        // If a game ends while the pause button is still on its way in, the second switch has made
        // settings the wanted one. The first callback then does nothing, and the second finishes
        // the swap.
        if (wanted == coming) {
            leaving->GetNode().SetActive(false);
            coming->GetNode().SetActive(true);
            coming->PlayForward(show);
        }
    });
}

void TopRightButton::OnTapPause() const {
    // The button is still there for a moment after the game has ended.
    if (const Ref<GameMode> mode = GameModeManager::Instance()->currentGameMode) {
        // This is the component that Pause::WhenCreated left on the mode, not the button held here
        // under the same name.
        mode->pause->TogglePause();
    }
}

void TopRightButton::OnTapSettings() const {
    UIManager::Instance()->FindPopup<SettingsDisplay>()->ToggleSettings();
}

void TopRightButton::OnTapQuitGame() const {
    // Only asks; the game goes on until the popup's forfeit is tapped.
    UIManager::Instance()->FindPopup<ForfeitGameDisplay>()->Display();
}
