/*
 * Runs a player's powerup bar and swaps it for a cancel panel while a powerup is being aimed. The
 * stack's changes are dealt out to the buttons by index. SelectedPowerup starts an aim and records
 * it in currentPowerup; the powerup's activation ends it, and so does OnTapCancel, which a
 * different action, a new turn, the end of the game and recycling also call.
 */
#include "game/match/hud/powerups/PowerupDisplayManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/Button.h"
#include "game/match/hud/powerups/PowerupDisplay.h"
#include "game/match/hud/powerups/PowerupUseDisplay.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "profile/inventory/PowerupDisplays.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

using Engine::Include;
using Engine::Ref;

ULVARO_REGISTER(PowerupDisplayManager);

void PowerupDisplayManager::Describe(Engine::TypeBuilder<PowerupDisplayManager>& type) {
    type.Field("player", &PowerupDisplayManager::player)
        .Field("powerupList", &PowerupDisplayManager::powerupList)
        .Field("cancelPanel", &PowerupDisplayManager::cancelPanel)
        .Field("drawButton", &PowerupDisplayManager::drawButton)
        .Field("background", &PowerupDisplayManager::background)
        .Field("emptyBar", &PowerupDisplayManager::emptyBar)
        .Field("aimedDisplay", &PowerupDisplayManager::aimedDisplay)
        .Field("preview", &PowerupDisplayManager::preview)
        .Method("OnTapCancel", &PowerupDisplayManager::OnTapCancel)
        .Method("OnTapDraw", &PowerupDisplayManager::OnTapDraw);
}

std::vector<Ref<PowerupDisplay>> PowerupDisplayManager::Entries() const {
    // Hidden buttons must be found as well, or they could not be filled again.
    return powerupList->FindAllBelow<PowerupDisplay>(Include::Inactive);
}

void PowerupDisplayManager::WhenCreated() {
    // The buttons need this reference before they get a powerup, because they reach the player and
    // the board through it.
    for (const Ref<PowerupDisplay>& entry : Entries()) {
        entry->displayManager = this;
    }
    player->AddActionInitiatedListener(this);
    player->board->turnManager->AddTurnListener(this);
    GameModeManager::Instance()->AddGameModeListener<Duel>(this);
}

void PowerupDisplayManager::OnGameModeStart(GameMode& /*gameMode*/) {
    player->powerupStack->AddPowerupsChangedListener(this);
    player->powerupStack->AddUseUpListener(this);
    // A game that draws no powerups says so in the bar's place.
    OnPowerupsChanged();
}

void PowerupDisplayManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    // Ends any aim first, so that its powerup is cancelled and the bar is back before the buttons
    // hear that the game is over.
    OnTapCancel();
    preview->GetNode().FindAbove<PopupDisplay>(Include::Inactive)->Close();
    std::ranges::for_each(Entries(), &PowerupDisplay::OnGameModeEnd);
}

void PowerupDisplayManager::OnPowerupsChanged() {
    const PowerupStack::Powerups& powerups = player->powerupStack->powerups;
    const std::vector<Ref<PowerupDisplay>> entries = Entries();
    for (int index = 0; index < std::ssize(entries); ++index) {
        // With four buttons and two powerups, indices 2 and 3 get null and those buttons hide.
        entries[index]->SetPowerup(index < std::ssize(powerups) ? powerups[index] : nullptr, index);
    }
    // Asks the buttons and not the stack, so it has to follow the loop that switches them on or
    // off. The background and the empty bar then show in turn, never together.
    const bool any = std::ranges::any_of(entries, [](const auto& entry) { return entry->GetNode().IsActive(); });
    if (background) {
        background->SetActive(any);
    }
    if (emptyBar) {
        emptyBar->SetActive(!any);
    }
    // Lifts the locks that OnTapDraw and OnUseUp put on the buttons.
    SetButtonsInteractable(true);
}

void PowerupDisplayManager::SelectedPowerup(Powerup& powerup) {
    currentPowerup = powerup;
    powerup.AddActivatedListener(this);
    aimedDisplay->ShowPowerup(powerup);
    // Hides the whole list, so no second powerup can be tapped during the aim.
    ShowAiming(true);
}

void PowerupDisplayManager::Preview(Powerup& templateObject) const {
    const auto stack = CharacterManager::Player().multiWareInventory.GetMultiWareWithContent(Ref(templateObject));
    // The preview shows an inventory stack, so without one for this powerup no popup opens.
    if (stack.ware) {
        preview->PreviewInventoryItem(InventoryItemDisplay::Item{.multiWare = stack});
        preview->GetNode().FindAbove<PopupDisplay>(Include::Inactive)->Display();
    }
}

void PowerupDisplayManager::OnTapCancel() {
    ShowAiming(false);
    // The field is emptied before OnCancel, so a call that comes back here finds nothing left to
    // cancel. With no aim, or with a powerup that is not Cancellable, only the panels are reset.
    if (const auto aimed = std::exchange(currentPowerup, nullptr).As<Powerup::Cancellable>()) {
        aimed->OnCancel(*player);
    }
}

void PowerupDisplayManager::OnActivated(Powerup& powerup, PlayerActionIndex /*playerActionIndex*/) {
    // The aimed powerup has been carried out, so the aim ends without OnCancel. Activation of
    // another powerup leaves the aim alone.
    if (currentPowerup == &powerup) {
        currentPowerup = nullptr;
        ShowAiming(false);
    }
}

void PowerupDisplayManager::OnActionInitiated(PlayerActionIndex playerActionIndex) {
    // The aimed powerup's own action must not cancel it. With nothing aimed, the call merely puts
    // the bar back.
    if (playerActionIndex.playerAction != currentPowerup) {
        OnTapCancel();
    }
}

void PowerupDisplayManager::OnTurn(Player& /*turnPlayer*/) {
    // Comes before the buttons hear of the turn, so that no aim carries over into it.
    OnTapCancel();
    std::ranges::for_each(Entries(), &PowerupDisplay::OnPowerupDisplayTurn);
}

void PowerupDisplayManager::OnTapDraw() {
    if (player->HasCurrentTurn()) {
        player->powerupStack->InitiateDraw();
        // The powerup buttons are locked along with the draw button, until OnPowerupsChanged frees
        // them.
        SetButtonsInteractable(false);
    }
}

void PowerupDisplayManager::OnUseUp(Powerup& /*powerup*/) {
    if (drawButton) {
        // After a use, drawing is closed until the stack next changes, while the powerup buttons
        // are left as they are.
        drawButton->SetInteractable(false);
    }
}

void PowerupDisplayManager::SetButtonsInteractable(bool interactable) const {
    for (const Ref<Engine::Button>& button : powerupList->FindAllBelow<Engine::Button>(Include::Inactive)) {
        button->SetInteractable(interactable);
    }
    if (drawButton) {
        drawButton->SetInteractable(interactable);
    }
}

void PowerupDisplayManager::ShowAiming(bool isAiming) const {
    powerupList->SetActive(!isAiming);
    cancelPanel->SetActive(isAiming);
}

void PowerupDisplayManager::OnRecycle() {
    OnTapCancel();
    // Both go off, although one normally shows; the next OnPowerupsChanged chooses between them
    // again.
    if (background) {
        background->SetActive(false);
    }
    if (emptyBar) {
        emptyBar->SetActive(false);
    }
}

ULVARO_REGISTER(ConsumablePowerupDisplayManager);

void ConsumablePowerupDisplayManager::Describe(Engine::TypeBuilder<ConsumablePowerupDisplayManager>& type) {
    type.Base<PowerupDisplayManager>();
}

void ConsumablePowerupDisplayManager::WhenCreated() {
    PowerupDisplayManager::WhenCreated();
    // The base only offers OnTapCancel by name through reflection; here it is tied to the button
    // in code. The panel is hidden outside an aim, hence the search among inactive nodes.
    cancelPanel->FindBelow<Engine::Button>(Include::Inactive)->clicked.Add(*this, [this] { OnTapCancel(); });
}

ULVARO_REGISTER(RandomPowerupDisplayManager);

void RandomPowerupDisplayManager::Describe(Engine::TypeBuilder<RandomPowerupDisplayManager>& type) {
    // Takes over the base's fields and tap methods and adds none of its own.
    type.Base<PowerupDisplayManager>();
}
