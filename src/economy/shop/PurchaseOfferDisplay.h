#pragma once

#include <memory>

#include "economy/shop/OfferDisplay.h"
#include "engine/base/Signal.h"
#include "ui/shell/PopupDisplay.h"

class PaymentMethod;

/// The button that buys one product of the platform's store. Only the purchases that it asked for reach its
/// listeners.
class StoreButton : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<StoreButton>& type);

    const std::string& ProductId() const { return productId; }
    void Purchase();

    Engine::Signal<const Engine::StoreProduct&> purchaseComplete;
    Engine::Signal<const Engine::StoreProduct&, Engine::PurchaseFailureReason> purchaseFailed;

private:
    std::string productId;
};

/// Sells an amount of a currency, with bonus prizes, for real money.
class PurchaseOfferDisplay : public OfferDisplay {
public:
    static void Describe(Engine::TypeBuilder<PurchaseOfferDisplay>& type);

    PurchaseOfferDisplay();
    ~PurchaseOfferDisplay() override;

    /// Adds what was bought to the wallet, and claims the bonus.
    void ClaimPurchased();
    /// What the offer yields of one currency, bonus included.
    Mercantile::CurrencyAmount GetTotalCurrency(Engine::Ref<Mercantile::Currency> currency) const;
    const Mercantile::CurrencyAmount& Amount() const { return amount; }
    /// The store's name for what it sells; empty when it is sold another way.
    std::string ProductId() const;

protected:
    void OnOnEnable() override;
    void OnBuy() override;
    void OnUpdateDisplay() override;
    std::string GetPriceString() const override;

private:
    Engine::Ref<Engine::RichText> amountText;
    Mercantile::CurrencyAmount amount;
    Prize::List bonusItems;
    std::unique_ptr<PaymentMethod> paymentMethod;
};

/// Shows what the purse holds, while it holds anything.
class PurseDisplay : public Engine::Component, public Mercantile::Wallet::CurrencyChangedListener {
public:
    static void Describe(Engine::TypeBuilder<PurseDisplay>& type);

    void OnTapPurse();
    void OnCurrencyChanged(Mercantile::Currency& currency) override;

private:
    void WhenStarted() override;
    void WhenEnabled() override { Show(); }
    void Show();

    Engine::Ref<Engine::Component> panel;
    Engine::Ref<PopupDisplay> pursePopup;
    Engine::Ref<Engine::RichText> pursedAmount;
    Engine::Ref<Engine::RichText> purseCurrencyType;
};

/// Says that a purchase did not go through.
class PurchaseFailedPopupDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<PurchaseFailedPopupDisplay>& type);

    void OnTapClose() { Close(); }
};
