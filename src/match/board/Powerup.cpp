/*
 * Announces the stages of a powerup's use and runs its payment. `TakePowerupCost` subscribes to
 * the payer's aggregate and starts the payment; when the stones are gone, `OnBallDestroyFinished`
 * ends the subscription and passes control to the subclass through `CostPaid`. `payingStore` is
 * set only while a payment is awaited.
 */
#include "match/board/Powerup.h"

#include "engine/base/Shared.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "goods/wallet/Currency.h"
#include "goods/wallet/MultiWareInventory.h"
#include "match/board/Loadout.h"
#include "match/board/Player.h"
#include "match/board/Slot.h"

ULVARO_REGISTER(Powerup);

void Powerup::Describe(Engine::TypeBuilder<Powerup>& type) {
    type.Field("powerupName", &Powerup::powerupName, Redadaz::TranslateField{})
        .Field("powerupDescription", &Powerup::powerupDescription, Redadaz::TranslateField{})
        .Field("image", &Powerup::image)
        .Field("colors", &Powerup::colors)
        .Field("cost", &Powerup::cost)
        .Field("rankPoints", &Powerup::rankPoints)
        .Field("rechargeCurrencyAmount", &Powerup::rechargeCurrencyAmount);
}

bool Powerup::IsAffordable(const Player& player) const {
    return player.GetScore() >= cost;
}

void Powerup::TriggerInitiatedListeners(PlayerActionIndex index) {
    // The index is a copy, so naming this powerup as its action leaves the caller's index
    // unchanged.
    index.playerAction = this;
    InitiatedListeners.Trigger(&InitiatedListener::OnInitiated, *this, index);
}

void Powerup::TriggerActivatedListeners(PlayerActionIndex index) {
    index.playerAction = this;
    ActivatedListeners.Trigger(&ActivatedListener::OnActivated, *this, index);
}

void Powerup::TriggerActivationCompleteListeners(PlayerActionIndex index) {
    index.playerAction = this;
    ActivationCompleteListeners.Trigger(&ActivationCompleteListener::OnActivationComplete, *this, index);
}

void Powerup::TakePowerupCost(const Player& payer) {
    payingStore = payer.GetStore()->aggregate;
    // Subscribing has to come before `PayCost`, because a cost of 0 finishes inside that call and
    // the notice would be missed.
    payingStore->AddBallDestroyFinishedListener(this);
    payer.GetStore()->PayCost(cost);
}

void Powerup::ForgetPayment() {
    // The field is emptied before the listener is removed, so a second call finds nothing to do.
    if (const Engine::Ref<Aggregate> store = std::exchange(payingStore, nullptr)) {
        store->RemoveBallDestroyFinishedListener(this);
    }
}

void Powerup::OnBallDestroyFinished(int /*amount*/) {
    // Done first, so that `CostPaid` may start another payment without losing its new
    // subscription.
    ForgetPayment();
    CostPaid();
}

bool Powerup::IsAvailable(const Mercantile::MultiWare& multiWare) const {
    Loadout::PowerupSource* source = Engine::Provided<Loadout::PowerupSource>();
    return source != nullptr && source->MultiWareInventory().HasMultiWare(multiWare);
}
