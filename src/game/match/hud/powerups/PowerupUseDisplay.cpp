/*
 * Shows which powerup the opponent is using, and fills the small icon of a single powerup.
 * PowerupUseDisplay listens for duels, attaches itself to the opponent when one starts and
 * detaches when it ends. In between, an initiated powerup shows the icon and a completed action
 * hides it, with isShowing keeping the two animations paired.
 */
#include "game/match/hud/powerups/PowerupUseDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "ui/framework/Animatable.h"

using Engine::Ref;

ULVARO_REGISTER(PowerupUseDisplay);

void PowerupUseDisplay::Describe(Engine::TypeBuilder<PowerupUseDisplay>& type) {
    type.Field("powerupImage", &PowerupUseDisplay::powerupImage)
        .Field("glows", &PowerupUseDisplay::glows)
        .Field("showAnimation", &PowerupUseDisplay::showAnimation)
        .Field("hideAnimation", &PowerupUseDisplay::hideAnimation);
}

void PowerupUseDisplay::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this);
}

void PowerupUseDisplay::OnGameModeStart(GameMode& gameMode) {
    // A board may have no such player, in which case nothing is attached here or removed at the
    // end.
    if (const Ref<Player> opponent = gameMode.board->GetPseudoControlledPlayer()) {
        opponent->AddActionInitiatedListener(this);
        opponent->AddActionCompleteListener(this);
    }
}

void PowerupUseDisplay::OnGameModeEnd(GameMode& gameMode, const GameResults& /*gameResults*/) {
    if (const Ref<Player> opponent = gameMode.board->GetPseudoControlledPlayer()) {
        opponent->RemoveActionInitiatedListener(this);
        opponent->RemoveActionCompleteListener(this);
    }
    Hide();  // After a forfeit, a running powerup never completes.
}

void PowerupUseDisplay::OnActionInitiated(PlayerActionIndex playerActionIndex) {
    // Other actions, such as moves, fail the cast and show nothing.
    if (const auto powerup = playerActionIndex.playerAction.As<Powerup>()) {
        DisplayPowerupImage(*powerup, *playerActionIndex.player);
    }
}

void PowerupUseDisplay::DisplayPowerupImage(const Powerup& powerup, const Player& player) {
    powerupImage->sprite = powerup.image;
    for (const Ref<Engine::Image>& glow : glows) {
        // Only the hue comes from the player. A glow set up with an alpha of 0.3 keeps 0.3.
        glow->color = player.colorProfile->color1.WithAlpha(glow->color.a);
    }
    isShowing = true;
    Tamsel::Animatable::On(GetNode()).Play(showAnimation);
}

void PowerupUseDisplay::Hide() {
    // Hide is called for each completed action, moves included, and again at the end of the game.
    // Clearing the flag while reading it lets the hide animation play once per showing, and not
    // when nothing is shown.
    if (std::exchange(isShowing, false)) {
        Tamsel::Animatable::On(GetNode()).Play(hideAnimation);
    }
}

ULVARO_REGISTER(PowerupMiniDisplay);

void PowerupMiniDisplay::Describe(Engine::TypeBuilder<PowerupMiniDisplay>& type) {
    type.Field("icon", &PowerupMiniDisplay::icon).Field("glow", &PowerupMiniDisplay::glow);
}

void PowerupMiniDisplay::ShowPowerup(const Powerup& powerup) const {
    icon->sprite = powerup.image;
    glow->color = powerup.colors.normal.WithAlpha(glow->color.a);
}

ULVARO_REGISTER(RechargePowerupDisplay);

void RechargePowerupDisplay::Describe(Engine::TypeBuilder<RechargePowerupDisplay>& type) {
    type.Base<PopupDisplay>();
}
