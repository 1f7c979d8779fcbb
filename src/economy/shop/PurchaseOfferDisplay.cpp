#include "economy/shop/PurchaseOfferDisplay.h"

#include "economy/EconomicManager.h"
#include "economy/shop/PurchaseManager.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "foundation/core/Texts.h"

ULVARO_REGISTER(StoreButton);
ULVARO_REGISTER(PurchaseOfferDisplay);
ULVARO_REGISTER(PurseDisplay);
ULVARO_REGISTER(PurchaseFailedPopupDisplay);

namespace {

/// How long a tap waits before the store is asked, so that the button's press shows first.
constexpr float kBuyDelay = 0.2f;

}  // namespace

void StoreButton::Describe(Engine::TypeBuilder<StoreButton>& type) {
    type.Field("productId", &StoreButton::productId);
}

void StoreButton::Purchase() {
    auto* store = Engine::Provided<Engine::BillingService>();
    if (store == nullptr) {
        purchaseFailed.Trigger(Engine::StoreProduct{.definitionId = productId},
                               Engine::PurchaseFailureReason::StoreUnavailable);
        return;
    }
    store->Purchase(productId, Engine::TiedTo(*this, [this](const Engine::PurchaseOutcome& outcome) {
                        if (outcome.failure) {
                            purchaseFailed.Trigger(outcome.product, *outcome.failure);
                        } else {
                            purchaseComplete.Trigger(outcome.product);
                        }
                    }));
}

void PurchaseOfferDisplay::Describe(Engine::TypeBuilder<PurchaseOfferDisplay>& type) {
    type.Base<OfferDisplay>()
        .Field("amountText", &PurchaseOfferDisplay::amountText)
        .Field("amount", &PurchaseOfferDisplay::amount)
        .Field("bonusItems", &PurchaseOfferDisplay::bonusItems);
}

PurchaseOfferDisplay::PurchaseOfferDisplay() = default;
PurchaseOfferDisplay::~PurchaseOfferDisplay() = default;

std::string PurchaseOfferDisplay::ProductId() const {
    const auto button = GetNode().FindBelow<StoreButton>(Engine::Include::Inactive);
    return button ? button->ProductId() : std::string();
}

void PurchaseOfferDisplay::OnOnEnable() {
    if (!paymentMethod) {
        paymentMethod = PurchaseManager::Instance()->MakeNewPaymentMethod();
        paymentMethod->Initialize(*this);
    }
}

void PurchaseOfferDisplay::OnBuy() {
    if (auto* connectivity = Engine::Provided<Connectivity>();
        connectivity != nullptr && !connectivity->ConfirmConnected()) {
        return;
    }
    RunAfter(kBuyDelay, [this] {
        if (paymentMethod) {
            paymentMethod->Buy();
        }
    });
}

void PurchaseOfferDisplay::OnUpdateDisplay() {
    DisplayPrizes(bonusItems);
    if (amountText) {
        amountText->SetText(amount.ToString());
    }
}

std::string PurchaseOfferDisplay::GetPriceString() const {
    return paymentMethod ? paymentMethod->GetPriceString() : "--";
}

void PurchaseOfferDisplay::ClaimPurchased() {
    EconomicManager::GameWallet().AddCurrency(amount);
    ClaimBonusPrizes(bonusItems);
}

Mercantile::CurrencyAmount PurchaseOfferDisplay::GetTotalCurrency(Engine::Ref<Mercantile::Currency> currency) const {
    Mercantile::CurrencyAmount total{0, currency};
    if (amount.currency == currency) {
        total.value += amount.value;
    }
    for (const auto& prize : bonusItems) {
        if (prize->type == Prize::Type::Currency && prize->currency.currency == currency) {
            total.value += prize->currency.value;
        }
    }
    return total;
}

void PurseDisplay::Describe(Engine::TypeBuilder<PurseDisplay>& type) {
    type.Field("panel", &PurseDisplay::panel)
        .Field("pursePopup", &PurseDisplay::pursePopup)
        .Field("pursedAmount", &PurseDisplay::pursedAmount)
        .Field("purseCurrencyType", &PurseDisplay::purseCurrencyType)
        .Method("OnTapPurse", &PurseDisplay::OnTapPurse);
}

void PurseDisplay::WhenStarted() {
    EconomicManager::GameWallet().AddCurrencyChangedListener(this);
}

void PurseDisplay::OnTapPurse() {
    if (pursePopup) {
        pursePopup->Display();
    }
}

void PurseDisplay::OnCurrencyChanged(Mercantile::Currency& /*currency*/) {
    Show();
}

void PurseDisplay::Show() {
    Engine::Log::Info("Showing as active");
    const Mercantile::CurrencyAmount held = EconomicManager::GameWallet()[PurchaseManager::Instance()->purseCurrency];
    panel->GetNode().SetActive(held.value > 0);
    pursedAmount->SetText(Translate::Get(held.value));
    purseCurrencyType->SetText(Core::ToTitle(held.Descriptor()));
}

void PurchaseFailedPopupDisplay::Describe(Engine::TypeBuilder<PurchaseFailedPopupDisplay>& type) {
    type.Base<PopupDisplay>().Method("OnTapClose", &PurchaseFailedPopupDisplay::OnTapClose);
}
