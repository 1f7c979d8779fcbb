/*
 * Translates game events into calls on the button's current state. SetPowerup binds an entry and
 * registers for its events, UpdateDisplay fills in the look and picks a state, and Tell passes
 * each later event on, or drops it when there is no state. Here the state changes only through
 * SetState, so that leaving and entering stay paired. The manager has to be set before the first
 * powerup, since Side reaches the player and the board through it.
 */
#include "game/match/hud/powerups/PowerupDisplay.h"

#include "economy/counters/PriceDisplay.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "game/match/hud/powerups/PowerupDisplayManager.h"
#include "game/match/hud/powerups/PowerupDisplayState.h"
#include "match/board/Board.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/ColorProfileAssign.h"
#include "ui/framework/Effect.h"

using Engine::Ref;

ULVARO_REGISTER(PowerupDisplay);

void PowerupDisplay::Describe(Engine::TypeBuilder<PowerupDisplay>& type) {
    type.Field("insufficientStones", &PowerupDisplay::insufficientStones)
        .Field("sufficientStones", &PowerupDisplay::sufficientStones)
        .Field("background", &PowerupDisplay::background)
        .Field("powerupImage", &PowerupDisplay::powerupImage)
        .Field("glow", &PowerupDisplay::glow)
        .Field("powerupAmount", &PowerupDisplay::powerupAmount)
        .Field("powerupCost", &PowerupDisplay::powerupCost)
        .Field("costPanel", &PowerupDisplay::costPanel)
        .Field("show", &PowerupDisplay::show)
        .Field("shake", &PowerupDisplay::shake)
        .Field("costUnmet", &PowerupDisplay::costUnmet)
        .Field("rechargeEffect", &PowerupDisplay::rechargeEffect)
        .Field("animatable", &PowerupDisplay::animatable)
        .Field("rechargePriceDisplay", &PowerupDisplay::rechargePriceDisplay)
        .Field("selectNoise", &PowerupDisplay::selectNoise)
        .Field("refuseNoise", &PowerupDisplay::refuseNoise)
        .Method("OnTap", &PowerupDisplay::OnTap)
        .Method("OnHold", &PowerupDisplay::OnHold);
}

Player& PowerupDisplay::Side() const {
    return *displayManager->player;
}

void PowerupDisplay::SetPowerup(Ref<Powerup> entry, int index) {
    powerup = entry;
    slotIndex = index;
    // An empty entry adds no listeners; OnRecycle drops the state and hides the button.
    if (!powerup) {
        return OnRecycle();
    }
    powerup->AddInitiatedListener(this);
    Side().board->turnManager->AddTurnChangedListener(this);
    Side().powerupStack->AddUseUpListener(this);
    Side().AddActionInitiatedListener(this);
    // That list does not check for repeats.
    Side().RemoveActionCompleteListener(this);
    // SetPowerup runs again whenever the stack changes, so without the removal above one completed
    // move would reach the state several times.
    Side().AddActionCompleteListener(this);
    UpdateDisplay();
}

void PowerupDisplay::UpdateDisplay() {
    // The show clip is for a button that was hidden; refreshing a visible one does not replay it.
    if (!GetNode().IsActive()) {
        GetNode().SetActive(true);
        animatable->Play(show);
    }
    powerupImage->sprite = powerup->GetInGameImage();
    powerupCost->SetText(std::to_string(powerup->cost));
    ShowAmount();
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), powerup->colors.GetColorProfile(),
                                                    Engine::Include::Inactive);

    // A tutorial may put a fresh powerup in the place of a used one.
    if (currentState && currentState->IsUsedUp() != powerup->available) {
        // The state still agrees with the powerup, for example not used up (false) and available
        // (true). The same object is left and entered again, which keeps a finer state than the
        // two chosen below.
        SetState(currentState);
    } else if (powerup->available) {
        // Reached without a state, or when the old one disagrees: a used-up state (true) with a
        // fresh powerup (true) compares equal above and is replaced here.
        SetState(std::make_shared<AvailableDisplayState>(*this));
    } else {
        SetState(std::make_shared<UsedUpDisplayState>(*this));
    }
}

void PowerupDisplay::ShowAmount() const {
    // The owned count is looked up by the template, not by this entry of the stack.
    powerupAmount->SetText("x" + Core::Comma(CharacterManager::Player().GetPowerupAmount(powerup->templateObject)));
}

void PowerupDisplay::SetState(std::shared_ptr<PowerupDisplayState> state) {
    // The old state must hear of leaving before it is replaced, as Tell speaks to whichever state
    // is current. After a null state the second Tell does nothing.
    Tell(&PowerupDisplayState::OnLeaveState);
    currentState = std::move(state);
    Tell(&PowerupDisplayState::OnSetState);
}

void PowerupDisplay::Tell(void (PowerupDisplayState::*event)()) {
    // The local copy keeps the state alive if its handler calls SetState, which releases
    // currentState while that handler is still running.
    if (const std::shared_ptr<PowerupDisplayState> state = currentState) {
        (*state.*event)();
    }
}

void PowerupDisplay::OnTap() {
    Tell(&PowerupDisplayState::OnDisplayTap);
}

void PowerupDisplay::OnHold() const {
    // Bypasses the state, so the preview opens whether or not the powerup can be used.
    if (powerup) {
        displayManager->Preview(*powerup->templateObject);
    }
}

void PowerupDisplay::OnPowerupDisplayTurn() {
    Tell(&PowerupDisplayState::OnTurn);
}

void PowerupDisplay::OnGameModeEnd() {
    Tell(&PowerupDisplayState::OnGameModeEnd);
}

void PowerupDisplay::OnInitiated(Powerup& /*initiated*/, PlayerActionIndex /*playerActionIndex*/) {
    Tell(&PowerupDisplayState::OnPowerupInitiated);
}

void PowerupDisplay::OnUseUp(Powerup& /*used*/) {
    // The used powerup is not compared with this one; the count is simply read again.
    if (currentState) {
        ShowAmount();
    }
}

void PowerupDisplay::OnTurnChanged(Player& /*player*/, Ref<Player> /*previousPlayer*/) {
    Tell(&PowerupDisplayState::OnTurnChanged);
}

void PowerupDisplay::OnActionInitiated(PlayerActionIndex playerActionIndex) {
    // Actions other than moves are not passed on to the state.
    if (playerActionIndex.playerAction.As<Move>()) {
        Tell(&PowerupDisplayState::OnMoveInitiated);
    }
}

void PowerupDisplay::OnActionComplete(PlayerActionIndex playerActionIndex) {
    if (playerActionIndex.playerAction.As<Move>()) {
        Tell(&PowerupDisplayState::OnMoveCompleted);
    }
}

void PowerupDisplay::OnRecycle() {
    // The state is left while the node has not yet been switched off here.
    SetState(nullptr);
    GetNode().SetActive(false);
}
