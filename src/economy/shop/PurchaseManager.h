#pragma once

#include <memory>

#include "engine/base/Signal.h"
#include "engine/base/Tracked.h"
#include "engine/services/Billing.h"
#include "foundation/core/Manager.h"
#include "foundation/core/Testable.h"
#include "goods/wallet/Currency.h"

class PurchaseOfferDisplay;
class StoreButton;

namespace Dough {
class SmsCodeSet;
class LocalPriceSet;
}  // namespace Dough

/// How one real-money offer is paid. An offer makes its own the first time it is shown and keeps it.
class PaymentMethod : public Engine::Tracked {
public:
    ~PaymentMethod() override = default;

    /// Only the first call does anything.
    void Initialize(PurchaseOfferDisplay& offer);
    void Buy() { OnBuy(); }
    /// Grants the offer.
    void PaymentMade();
    /// Tells the player that the purchase failed.
    static void SomethingWrong();

    virtual std::string GetPriceString() const = 0;

protected:
    virtual void OnInitialize() = 0;
    virtual void OnBuy() = 0;

    Engine::Ref<PurchaseOfferDisplay> purchaseOfferDisplay;
    bool initialized = false;
};

/// Pays through the platform's store, by the purchase button among the offer's children.
class BillingPaymentMethod : public PaymentMethod {
public:
    std::string GetPriceString() const override;

private:
    void OnInitialize() override;
    void OnBuy() override;
    void OnPurchaseComplete(const Engine::StoreProduct& product);
    void OnPurchaseFailed(const Engine::StoreProduct& product, Engine::PurchaseFailureReason reason);

    Engine::Ref<StoreButton> iAPButton;
};

/// The settings of the ways to pay, and the purse: money that a payment took without completing its purchase, kept as
/// a currency of the wallet. It also sees that every purchase the store completed is granted once, and once only.
class PurchaseManager : public Manager<PurchaseManager>, public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<PurchaseManager>& type);

    /// A development run's hook: takes the payment service's app away, so that the next payment installs it first, or
    /// puts it back.
    void TogglePaymentApp() { isInstalled = !isInstalled; }

    /// The most transaction ids kept of purchases that were granted, newest last.
    static constexpr std::size_t kGrantedKept = 64;

    std::unique_ptr<PaymentMethod> MakeNewPaymentMethod() const;

    void ReimbursePurse(float amount) const;
    /// Opens no insufficient-funds popup; false when the purse cannot cover it.
    bool MakePursePayment(float amount) const;
    bool IsPursePayable(float amount) const;

    /// Grants a purchase that the store completed, unless it was granted already, saves, and only then confirms it to
    /// the store. Gives false when it was granted before.
    bool GrantPurchase(PurchaseOfferDisplay& offer, const Engine::StoreProduct& product) const;

    Engine::Ref<Mercantile::Currency> purseCurrency;
    /// The price codes of payments by text message.
    Engine::Ref<Dough::SmsCodeSet> smsCodeSet;
    /// What each product costs when it is paid by text message.
    Engine::Ref<Dough::LocalPriceSet> vupaPaymentPrices;
    /// Settings for development runs of the maker's payment service, which a development run starts with on.
    bool serviceAvailable = false;
    bool isInstalled = false;

private:
    void WhenCreated() override;
    void EachFrame() override;
    void WhenStarted() override;
    /// Hands the test settings to the payment plugin.
    void CopyTestSettings() const;
    /// Grants what the store completed in an earlier run and the game did not save.
    void DeliverUnconfirmed() const;
};
