/*
 * Mirrors the opponent's powerups in a fixed set of displays. The manager gathers the displays
 * once, gives each the stack entry at its own index whenever the stack changes, and passes turns
 * on to them. A display then follows its own powerup through the announcement of a use to the
 * used-up look.
 */
#include "game/match/hud/powerups/OpponentPowerupDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "match/board/Board.h"
#include "match/board/SideLoadout.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"

using Engine::Ref;
using Tamsel::Animatable;

ULVARO_REGISTER(OpponentPowerupDisplay);

void OpponentPowerupDisplay::Describe(Engine::TypeBuilder<OpponentPowerupDisplay>& type) {
    type.Field("available", &OpponentPowerupDisplay::available)
        .Field("activated", &OpponentPowerupDisplay::activated)
        .Field("usedUp", &OpponentPowerupDisplay::usedUp)
        .Field("sufficientStones", &OpponentPowerupDisplay::sufficientStones)
        .Field("insuffientStones", &OpponentPowerupDisplay::insuffientStones)
        .Field("costAmount", &OpponentPowerupDisplay::costAmount)
        .Field("powerupIcon", &OpponentPowerupDisplay::powerupIcon)
        .Field("announceNoise", &OpponentPowerupDisplay::announceNoise);
}

void OpponentPowerupDisplay::ShowPowerup(Ref<Powerup> shown, const Player& owner) {
    GetNode().SetActive(static_cast<bool>(shown));
    // The new powerup is stored in any case, and the old one is compared. The same powerup again
    // stops here, so its listeners are not added twice; an empty one stops here with the node
    // already hidden.
    if (std::exchange(powerup, shown) == shown || !powerup) {
        return;
    }
    powerupIcon->sprite = powerup->GetInGameImage();
    costAmount->SetText(Core::Comma(powerup->cost));
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), powerup->colors.GetColorProfile());
    constexpr int kPriority = 1;
    // This list belongs to PseudoController, so the owner has to be a side that one controls.
    owner.controller.As<PseudoController>()->AddUsePowerupListener(this, kPriority);
    powerup->AddActivationCompleteListener(this);
    // WhenEnabled can already have run at SetActive above, while the previous powerup was still
    // stored, so the look is set again.
    UpdateDisplay();
}

void OpponentPowerupDisplay::UpdateDisplay() const {
    if (powerup) {
        // Jumps to the end of the clip, so that a display switched on again has its lasting look
        // without replaying the change.
        Animatable::On(GetNode()).SetLastFrame(powerup->available ? available : usedUp);
    }
}

void OpponentPowerupDisplay::OnTurn(const Player& owner) const {
    if (powerup) {
        costAmount->material = powerup->IsAffordable(owner) ? sufficientStones : insuffientStones;
    }
}

float OpponentPowerupDisplay::OnUsePowerup(Powerup& used) {
    // The controller's report can concern another display's powerup; this display then returns 0
    // and holds nothing back.
    if (powerup != &used) {
        return 0;
    }
    announceNoise.Play();
    Animatable::On(GetNode()).Play(activated);
    return activated->Length();
}

void OpponentPowerupDisplay::OnActivationComplete(Powerup& /*used*/, PlayerActionIndex /*playerActionIndex*/) {
    Animatable::On(GetNode()).Play(usedUp);
}

void OpponentPowerupDisplay::OnRecycle() {
    // Once forgotten, even the same powerup counts as new in ShowPowerup and gets its listeners
    // again.
    powerup = nullptr;
    GetNode().SetActive(false);
}

ULVARO_REGISTER(OpponentPowerupDisplayManager);

void OpponentPowerupDisplayManager::Describe(Engine::TypeBuilder<OpponentPowerupDisplayManager>& type) {
    type.Field("player", &OpponentPowerupDisplayManager::player)
        .Field("background", &OpponentPowerupDisplayManager::background);
}

void OpponentPowerupDisplayManager::WhenStarted() {
    opponentPowerupDisplays = GetNode().FindAllBelow<OpponentPowerupDisplay>(Engine::Include::Inactive);
    player->board->turnManager->AddTurnListener(this);
    GameModeManager::Instance()->AddGameModeListener(this);
}

void OpponentPowerupDisplayManager::OnGameModeStart(GameMode& /*gameMode*/) {
    player->powerupStack->AddPowerupsChangedListener(this);
    if (background) {
        background->SetActive(HasEquippedPowerups(*player));
    }
}

void OpponentPowerupDisplayManager::OnPowerupsChanged() {
    const PowerupStack::Powerups& powerups = player->powerupStack->powerups;
    // Runs over the displays, not the stack: with three displays and two powerups, the third gets
    // null and hides. Powerups beyond the last display are not shown.
    for (std::size_t i = 0; i < opponentPowerupDisplays.size(); ++i) {
        opponentPowerupDisplays[i]->ShowPowerup(i < powerups.size() ? powerups[i] : nullptr, *player);
    }
}

void OpponentPowerupDisplayManager::OnTurn(Player& /*turnPlayer*/) {
    for (const Ref<OpponentPowerupDisplay>& display : opponentPowerupDisplays) {
        // Passes the manager's own player and not the one whose turn it is, because the cost is
        // measured against what the opponent can pay.
        display->OnTurn(*player);
    }
}
