/*
 * Runs the store's offers that are paid from the wallet, and the parts they share with other
 * offers. The base class fixes the order in which an offer is enabled and drawn, and leaves the
 * steps to its derived classes. An exchange spends its price, adds its value to the wallet and
 * then claims its bonus prizes. A refill is an exchange whose value and price are worked out
 * afresh from the ticket manager, so both must be updated before anything reads them.
 */
#include "economy/shop/OfferDisplay.h"

#include <cmath>

#include "economy/EconomicManager.h"
#include "economy/counters/PriceDisplay.h"
#include "economy/prizes/PrizeDisplayManager.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "goods/wallet/Currency.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(OfferDisplay);
ULVARO_REGISTER(ExchangeDisplay);
ULVARO_REGISTER(RefillPinsDisplay);

void OfferDisplay::Describe(Engine::TypeBuilder<OfferDisplay>& type) {
    type.Field("offerCost", &OfferDisplay::offerCost)
        .Field("prizeDisplayManager", &OfferDisplay::prizeDisplayManager)
        .Field("priceDisplay", &OfferDisplay::priceDisplay)
        .Method("OnTapBuy", &OfferDisplay::OnTapBuy);
}

void OfferDisplay::WhenCreated() {
    // A display already assigned is kept; the search among the children, inactive ones included,
    // only fills a gap.
    if (!priceDisplay) {
        priceDisplay = GetNode().FindBelow<PriceDisplay>(Engine::Include::Inactive);
    }
    if (!prizeDisplayManager) {
        prizeDisplayManager = GetNode().FindBelow<PrizeDisplayManager>(Engine::Include::Inactive);
    }
}

void OfferDisplay::WhenEnabled() {
    // This comes before the update so that a refill can settle its full or available state without
    // animation. The animated check in the update then normally finds nothing changed.
    OnOnEnable();
    UpdateDisplay();
}

void OfferDisplay::UpdateDisplay() {
    // The derived class goes first because a refill recalculates its price here, and the price
    // text below must show the new one.
    OnUpdateDisplay();
    if (offerCost) {
        offerCost->SetText(GetPriceString());
    }
}

void OfferDisplay::DisplayPrizes(const Prize::List& prizes) const {
    if (prizeDisplayManager) {
        prizeDisplayManager->DisplayPrizes(prizes);
    }
}

void OfferDisplay::ClaimBonusPrizes(const Prize::List& prizes) {
    // The source is set on the whole list before the first claim, so each prize already carries it
    // when it is granted.
    Prize::SetPrizeSource(prizes, "Transaction Bonus");
    for (const auto& prize : prizes) {
        prize->Claim();
    }
}

void ExchangeDisplay::Describe(Engine::TypeBuilder<ExchangeDisplay>& type) {
    type.Base<OfferDisplay>()
        .Field("valueText", &ExchangeDisplay::valueText)
        .Field("value", &ExchangeDisplay::value)
        .Field("price", &ExchangeDisplay::price)
        .Field("bonusItems", &ExchangeDisplay::bonusItems);
}

std::string ExchangeDisplay::SourceId() const {
    return value.currency->Name() + " For " + price.currency->Name();
}

void ExchangeDisplay::OnBuy() {
    Mercantile::Wallet& wallet = EconomicManager::GameWallet();
    // A refusal brings up the insufficient-funds popup through the economic manager.
    const Mercantile::Wallet::TransactionResult spent = wallet.SpendCurrency(price, true);
    if (spent.successful) {
        auto* report = Engine::Provided<StoreReport>();
        if (report != nullptr) {
            report->RegisterSpending(price, *this);
            if (IsRefill()) {
                report->RegisterLifeRefill(spent, *value.currency);
            }
        }
        wallet.AddCurrency(value);
        if (report != nullptr) {
            report->RegisterEarning(value, *this);
        }
        OnBuySuccess();
        ClaimBonusPrizes(bonusItems);
    }
    // Runs after a refusal too, so the offer is redrawn whichever way the payment went.
    UpdateDisplay();
}

void ExchangeDisplay::OnUpdateDisplay() {
    if (valueText) {
        valueText->SetText(Core::Comma(value.LongValue()));
    }
    if (priceDisplay) {
        priceDisplay->DisplayPrice(price);
    }
    DisplayPrizes(bonusItems);
}

void RefillPinsDisplay::Describe(Engine::TypeBuilder<RefillPinsDisplay>& type) {
    type.Base<ExchangeDisplay>()
        .Field("ticketManager", &RefillPinsDisplay::ticketManager)
        .Field("offerContentAnimatable", &RefillPinsDisplay::offerContentAnimatable)
        .Field("showingFull", &RefillPinsDisplay::showingFull, Engine::Unsaved{});
}

void RefillPinsDisplay::UpdatePrice() {
    // The value sold is what the manager still lacks, so zero means that the tickets are full.
    value = ticketManager->GetRemainingTickets();
    // With no currency assigned, the price is worked out to the cent instead of in whole units.
    price.value = PriceOfTickets(value.value,
                                 price.currency ? price.currency->discretion : Mercantile::Currency::Discretion::Float);
}

double RefillPinsDisplay::PriceOfTickets(double tickets, Mercantile::Currency::Discretion discretion) {
    // To the cent first, so that a product such as 100 x 3.21 is not pushed up a whole unit by the float's last bits.
    const double cents = std::round(tickets * static_cast<double>(kPricePerTicket) * 100);
    // A currency counted in whole units is charged the whole price above, which is what its counter shows.
    return discretion == Mercantile::Currency::Discretion::Integer ? std::ceil(cents / 100) : cents / 100;
}

// Acts only when the state differs from showingFull, so repeated updates do not restart the
// animation. Without animation, or while the node is inactive, it jumps straight to the end frame
// of the new state.
void RefillPinsDisplay::ShowFullState(bool animated) {
    const bool full = value.value <= 0;
    const bool playing = animated && GetNode().IsActiveInScene();
    if (full && !showingFull) {
        Engine::Log::Info("Show Full");
        if (offerContentAnimatable) {
            playing ? (void)offerContentAnimatable->PlayForward() : offerContentAnimatable->SetLastFrame();
        }
        showingFull = true;
    } else if (!full && showingFull) {
        Engine::Log::Info("Show Available");
        if (offerContentAnimatable) {
            playing ? (void)offerContentAnimatable->PlayReverse() : offerContentAnimatable->SetFirstFrame();
        }
        showingFull = false;
    }
}

void RefillPinsDisplay::OnOnEnable() {
    // The price comes first because the full state is read from the value that it sets.
    UpdatePrice();
    ShowFullState(false);
}

void RefillPinsDisplay::OnBuy() {
    // With no tickets missing the price is 0, and a tap spends and grants nothing.
    if (price.value != 0) {
        ExchangeDisplay::OnBuy();
    }
}

void RefillPinsDisplay::OnUpdateDisplay() {
    UpdatePrice();
    ShowFullState(true);
    ExchangeDisplay::OnUpdateDisplay();
    // The base class has just written the plain number, so the text with the plus sign has to be
    // set after it.
    if (valueText) {
        valueText->SetText("+" + Core::Comma(value.LongValue()));
    }
}

void RefillPinsDisplay::OnBuySuccess() {
    if (auto* achievements = Engine::Provided<StoreAchievements>()) {
        achievements->Grant(StoreAchievements::Achievement::CantGetEnough);
    }
    ShowFullState(true);
}
