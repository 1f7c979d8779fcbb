/*
 * Offers stacks of powerups to a player who has run out, for currency or for a watched ad. The
 * manager decides which offers are shown and brings back the usual panel when there are none. A
 * purchase spends currency at once, while an ad offer registers as a listener and grants its stack
 * when the ad completes. Both ways end in the same grant, which has the manager above the offer
 * redraw the offers and the inventory.
 */
#include "economy/shop/PowerupOffers.h"

#include "economy/EconomicManager.h"
#include "economy/counters/PriceDisplay.h"
#include "economy/shop/StoreServices.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Numbers.h"
#include "match/board/Powerup.h"
#include "profile/inventory/InventoryDisplaySet.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/ColorProfileAssign.h"

ULVARO_REGISTER(PowerupMultiWareDisplay);
ULVARO_REGISTER(PowerupOfferDisplay);
ULVARO_REGISTER(PowerupOfferDisplayManager);

void PowerupMultiWareDisplay::Describe(Engine::TypeBuilder<PowerupMultiWareDisplay>& type) {
    type.Field("powerupIcon", &PowerupMultiWareDisplay::powerupIcon)
        .Field("powerupAmount", &PowerupMultiWareDisplay::powerupAmount);
}

void PowerupMultiWareDisplay::Display(const Mercantile::MultiWare& stack) {
    // A stack with no ware, or with a ware that holds no powerup, leaves the icon as it was; the
    // count is still written.
    if (const auto powerup = stack.ware ? stack.ware->GetContent<Powerup>() : Engine::Ref<Powerup>()) {
        powerupIcon->sprite = powerup->image;
    }
    powerupAmount->SetText("x" + Core::Comma(stack.amount));
}

void PowerupOfferDisplay::Describe(Engine::TypeBuilder<PowerupOfferDisplay>& type) {
    type.Field("powerups", &PowerupOfferDisplay::powerups)
        .Field("payWithAd", &PowerupOfferDisplay::payWithAd)
        .Field("powerupPrice", &PowerupOfferDisplay::powerupPrice)
        .Method("OnTapBuy", &PowerupOfferDisplay::OnTapBuy);
}

void PowerupOfferDisplay::UpdateDisplay() {
    if (const auto stack = GetNode().FindBelow<PowerupMultiWareDisplay>(Engine::Include::Inactive)) {
        stack->Display(powerups);
    }
    // An offer paid by an ad has no price to show.
    if (const auto price = GetNode().FindBelow<PriceDisplay>(Engine::Include::Inactive); price && !payWithAd) {
        price->DisplayPrice(powerupPrice);
    }
    if (const auto powerup = powerups.ware ? powerups.ware->GetContent<Powerup>() : Engine::Ref<Powerup>()) {
        Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), powerup->colors.GetColorProfile());
    }
}

bool PowerupOfferDisplay::IsAvailable() const {
    const bool unlocked = CharacterManager::Player().MultiWareInventory().HasMultiWare(powerups);
    const auto ads = AdManager::Instance();
    // The ad is asked about only for an offer paid by one, and without an ad manager such an offer
    // is unavailable.
    return unlocked && (!payWithAd || (ads && ads->IsAdAvailable()));
}

void PowerupOfferDisplay::OnTapBuy() {
    if (payWithAd) {
        const auto ads = AdManager::Instance();
        // A second tap while an ad is pending is ignored, so one request cannot register the
        // listener twice.
        if (requested || !ads) {
            return;
        }
        // Set before the ad is shown, so that a completion reported during the call itself would
        // still count as this offer's.
        requested = true;
        ads->AddAdListener(this);
        if (!ads->ShowAd(std::string(kAdSource))) {
            // No ad was started, so the request is undone and the offer can be tapped again.
            Forget();
        }
        return;
    }
    const auto result = EconomicManager::GameWallet().SpendCurrency(powerupPrice, true);
    if (!result.successful) {
        return;
    }
    AddPowerupsToInventory();
    if (auto* report = Engine::Provided<StoreReport>()) {
        if (const auto powerup = powerups.ware->GetContent<Powerup>()) {
            report->RegisterPurchasePowerup(result, *powerup);
        }
    }
}

// Ends a request without granting anything. It also runs when the offer is destroyed, which keeps
// the ad manager from holding a listener that is gone.
void PowerupOfferDisplay::Forget() {
    requested = false;
    if (const auto ads = AdManager::Instance()) {
        ads->RemoveAdListener(this);
    }
}

void PowerupOfferDisplay::OnAdCompleted() {
    // Pays for the ad that this offer asked for, and for no other.
    if (!std::exchange(requested, false)) {
        return;
    }
    AdManager::Instance()->RemoveAdListener(this);
    AddPowerupsToInventory();
}

void PowerupOfferDisplay::AddPowerupsToInventory() {
    CharacterManager::Player().AddMultiWare(powerups);
    // The manager is optional. Where there is one, the stack must be in the inventory before this
    // update, which counts the powerups again and hides the offers once the player has some.
    if (const auto manager = GetNode().FindAbove<PowerupOfferDisplayManager>(Engine::Include::Inactive)) {
        manager->UpdateDisplay();
        manager->RefreshInventory();
    }
}

void PowerupOfferDisplayManager::Describe(Engine::TypeBuilder<PowerupOfferDisplayManager>& type) {
    type.Field("choosePowerups", &PowerupOfferDisplayManager::choosePowerups)
        .Field("inventoryDisplaySet", &PowerupOfferDisplayManager::inventoryDisplaySet);
}

void PowerupOfferDisplayManager::WhenCreated() {
    // Collected once, inactive offers included, because the update itself switches offers off and
    // must be able to find them again.
    powerupLiveOfferDisplays = GetNode().FindAllBelow<PowerupOfferDisplay>(Engine::Include::Inactive);
}

bool PowerupOfferDisplayManager::HasNoPowerups() {
    int total = 0;
    for (const auto& stack : CharacterManager::Player().MultiWareInventory().GetMultiWaresWithContent<Powerup>()) {
        // Amounts are added up rather than stacks counted, so a stack left at 0 does not pass for
        // a powerup.
        total += stack.amount;
    }
    return total == 0;
}

void PowerupOfferDisplayManager::UpdateDisplay() {
    const bool none = HasNoPowerups();
    bool anyShown = false;
    for (const auto& offer : powerupLiveOfferDisplays) {
        const bool shown = none && offer->IsAvailable();
        offer->GetNode().SetActive(shown);
        if (shown) {
            offer->UpdateDisplay();
            anyShown = true;
        }
    }
    // The usual panel also returns when the player has no powerups but no offer is available. With
    // two offers of which one is available, that one is shown and the panel is hidden.
    choosePowerups->GetNode().SetActive(!anyShown);
}

void PowerupOfferDisplayManager::RefreshInventory() const {
    if (inventoryDisplaySet) {
        inventoryDisplaySet->UpdateDisplay();
    }
}
