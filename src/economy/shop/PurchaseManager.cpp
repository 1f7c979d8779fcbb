/*
 * Takes real-money purchases from the tap on an offer to the grant, and keeps the wallet's purse.
 * Each offer gets a payment method, either the payment plugin's or the platform store's, which
 * starts the payment and hears how it ended. A completed store purchase goes through the manager,
 * which checks its transaction id, claims the offer, saves, and only then confirms it to the
 * store. At start the manager gives the store the product ids of the scene's offers. When the
 * store has answered, purchases left unconfirmed by an earlier run take the same path, and the
 * visible prices are refreshed.
 */
#include "economy/shop/PurchaseManager.h"

#include <algorithm>

#include "economy/EconomicManager.h"
#include "economy/shop/PurchaseOfferDisplay.h"
#include "economy/shop/SmsCharging.h"
#include "economy/shop/StoreServices.h"
#include "economy/shop/VupaPaymentDisplay.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Preferences.h"
#include "profile/persistence/PersistenceManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(PurchaseManager);

void PaymentMethod::Initialize(PurchaseOfferDisplay& offer) {
    if (initialized) {
        return;
    }
    // The offer is stored first because OnInitialize looks for its button through it.
    purchaseOfferDisplay = &offer;
    OnInitialize();
    initialized = true;
}

void PaymentMethod::PaymentMade() {
    // Claims directly from the offer, with none of the transaction id checks or the saving that
    // GrantPurchase does.
    purchaseOfferDisplay->ClaimPurchased();
}

void PaymentMethod::SomethingWrong() {
    if (const auto popup = UIManager::Instance()->FindPopup<PurchaseFailedPopupDisplay>()) {
        popup->Display();
    }
}

std::string BillingPaymentMethod::GetPriceString() const {
    const auto* store = Engine::Provided<Engine::BillingService>();
    // Until the store is ready the price reads as dashes. The manager redraws the active offers
    // once the store has initialized.
    if (store == nullptr || !store->IsReady() || !iAPButton) {
        return "--";
    }
    const auto product = store->Product(iAPButton->ProductId());
    return product ? product->localizedPriceText : "--";
}

void BillingPaymentMethod::OnInitialize() {
    iAPButton = purchaseOfferDisplay->GetNode().FindBelow<StoreButton>(Engine::Include::Inactive);
    if (!iAPButton) {
        Engine::Log::Error(Engine::Format("Offer {} has no purchase button", purchaseOfferDisplay->GetNode().Name()));
        // Without a button the method stays inert: its price remains dashes and a tap on buy does
        // nothing.
        return;
    }
    iAPButton->purchaseComplete.Add(*this,
                                    [this](const Engine::StoreProduct& product) { OnPurchaseComplete(product); });
    iAPButton->purchaseFailed.Add(*this,
                                  [this](const Engine::StoreProduct& product, Engine::PurchaseFailureReason reason) {
                                      OnPurchaseFailed(product, reason);
                                  });
}

void BillingPaymentMethod::OnBuy() {
    if (!iAPButton) {
        return;
    }
    const auto* store = Engine::Provided<Engine::BillingService>();
    const std::optional<Engine::StoreProduct> product =
        store != nullptr ? store->Product(iAPButton->ProductId()) : std::nullopt;
    iAPButton->Purchase();
    // A product that the store does not know is reported when its purchase fails.
    if (auto* report = Engine::Provided<StoreReport>(); report != nullptr && product) {
        report->TransactionInitiated(*purchaseOfferDisplay, *product);
    }
}

void BillingPaymentMethod::OnPurchaseComplete(const Engine::StoreProduct& product) {
    // Goes to the manager rather than to PaymentMade, so that a transaction reported twice is
    // granted once.
    PurchaseManager::Instance()->GrantPurchase(*purchaseOfferDisplay, product);
}

void BillingPaymentMethod::OnPurchaseFailed(const Engine::StoreProduct& product, Engine::PurchaseFailureReason reason) {
    Engine::Log::Info(Engine::Format("Purchase of {} failed: {}", product.definitionId, Engine::ToString(reason)));
    if (auto* report = Engine::Provided<StoreReport>()) {
        report->TransactionFailed(product, reason);
    }
    // Every failure is logged, and reported where there is a report service, but a cancelled or
    // unknown one brings up no popup.
    if (reason != Engine::PurchaseFailureReason::UserCancelled && reason != Engine::PurchaseFailureReason::Unknown) {
        SomethingWrong();
    }
}

void PurchaseManager::Describe(Engine::TypeBuilder<PurchaseManager>& type) {
    type.Base<ManagerBase>()
        .Field("purseCurrency", &PurchaseManager::purseCurrency)
        .Field("smsCodeSet", &PurchaseManager::smsCodeSet)
        .Field("vupaPaymentPrices", &PurchaseManager::vupaPaymentPrices)
        .Field("serviceAvailable", &PurchaseManager::serviceAvailable)
        .Field("isInstalled", &PurchaseManager::isInstalled)
        .Method("TogglePaymentApp", &PurchaseManager::TogglePaymentApp, Zekko::TestHookAttribute{});
}

std::unique_ptr<PaymentMethod> PurchaseManager::MakeNewPaymentMethod() const {
    // Asked each time a method is made. An offer keeps the method it got, so a later change in
    // availability does not switch it.
    if (Dough::VupaPaymentServicePluginWrapper::IsAvailable()) {
        return std::make_unique<VupaPaymentMethod>();
    }
    return std::make_unique<BillingPaymentMethod>();
}

void PurchaseManager::WhenCreated() {
    // A development run pays by text message through the server's stand-in, which its pages are reached by.
    if (Engine::Shared<Engine::Device>().isDevelopmentRun) {
        serviceAvailable = true;
        isInstalled = true;
    }
    CopyTestSettings();
}

void PurchaseManager::EachFrame() {
    // Repeated each frame so that a change to the settings, such as TogglePaymentApp makes,
    // reaches the plugin while the game runs.
    CopyTestSettings();
}

void PurchaseManager::CopyTestSettings() const {
    Dough::VupaPaymentServicePluginWrapper::TestIsInstalled() = isInstalled;
    Dough::VupaPaymentServicePluginWrapper::TestServiceIsAvailable() = serviceAvailable;
}

void PurchaseManager::ReimbursePurse(float amount) const {
    EconomicManager::GameWallet().AddCurrency(amount, purseCurrency);
}

bool PurchaseManager::MakePursePayment(float amount) const {
    return EconomicManager::GameWallet().SpendCurrency({amount, purseCurrency}, false).successful;
}

bool PurchaseManager::IsPursePayable(float amount) const {
    // Only looks at the balance and reserves nothing, so the result of MakePursePayment is what
    // decides. An amount equal to the balance is payable.
    return EconomicManager::GameWallet()[purseCurrency].value >= amount;
}

bool PurchaseManager::GrantPurchase(PurchaseOfferDisplay& offer, const Engine::StoreProduct& product) const {
    auto* store = Engine::Provided<Engine::BillingService>();
    std::vector<std::string>& granted = CharacterManager::Player().grantedPurchases;
    // The id list is part of the player's data, so it recognises a transaction from an earlier run
    // as well as one repeated in this run.
    if (std::ranges::find(granted, product.transactionId) != granted.end()) {
        // Granted and saved in an earlier run, which stopped before it could tell the store.
        if (store != nullptr) {
            store->Confirm(product.transactionId);
        }
        return false;
    }
    Mercantile::Wallet& wallet = EconomicManager::GameWallet();
    // Start and Complete must enclose the claim, because the report receives the result as the
    // record of what it did to the wallet.
    auto result = Mercantile::Wallet::TransactionResult::Start(wallet);
    offer.ClaimPurchased();
    result.Complete(wallet);
    if (auto* report = Engine::Provided<StoreReport>()) {
        report->TransactionCompleted(offer, product, result);
    }
    // The id has to be in the list before the save below. Saved without it, the grant would be
    // made again when the store next delivers the transaction.
    granted.push_back(product.transactionId);
    if (granted.size() > kGrantedKept) {
        // Drops the oldest ids from the front: with 65 in the list the first one goes and the
        // newest 64 stay.
        granted.erase(granted.begin(), granted.end() - kGrantedKept);
    }
    // The grant and its id reach the disk together; only then may the store forget the purchase.
    if (const auto persistence = Engine::FindInScene<Cassette::PersistenceManager>()) {
        persistence->Save();
    }
    // If the save has not been written out, the purchase stays unconfirmed, and DeliverUnconfirmed
    // can pick it up at a later start.
    if (store != nullptr && !Engine::Shared<Engine::Preferences>().HasUnwrittenChanges()) {
        store->Confirm(product.transactionId);
    }
    Engine::Log::Info(Engine::Format("Purchase of {} granted", product.definitionId));
    return true;
}

void PurchaseManager::WhenStarted() {
    Dough::VupaCharger::SetSMSCodeSet(smsCodeSet);
    auto* store = Engine::Provided<Engine::BillingService>();
    if (store == nullptr) {
        return;
    }
    std::vector<std::string> ids;
    for (const auto& offer : Engine::FindAllInScene<PurchaseOfferDisplay>(Engine::Include::Inactive)) {
        // Offers without a product id are left out, and an id shared by several offers is listed
        // once. Inactive offers count, since their products need prices and delivery too.
        if (const std::string id = offer->ProductId(); !id.empty() && std::ranges::find(ids, id) == ids.end()) {
            ids.push_back(id);
        }
    }
    store->Initialize(ids, Engine::TiedTo(*this, [this] {
                          // Delivery waits for this callback because the store must be initialized
                          // before it is asked for unconfirmed purchases.
                          DeliverUnconfirmed();
                          // Prices read "--" until now.
                          for (const auto& offer : Engine::FindAllInScene<PurchaseOfferDisplay>()) {
                              offer->UpdateDisplay();
                          }
                      }));
}

void PurchaseManager::DeliverUnconfirmed() const {
    // Used without a null check: the only call comes from the callback of the store's own
    // Initialize.
    auto* store = Engine::Provided<Engine::BillingService>();
    std::vector<std::string> done;
    for (const auto& offer : Engine::FindAllInScene<PurchaseOfferDisplay>(Engine::Include::Inactive)) {
        const std::string id = offer->ProductId();
        // When several offers share a product, the first one found delivers its purchases and the
        // others are passed over. Otherwise the same transactions would be gone through once for
        // each offer.
        if (id.empty() || std::ranges::find(done, id) != done.end()) {
            continue;
        }
        done.push_back(id);
        // One product can have several unconfirmed transactions. Each is judged by its own id, so
        // those already granted are only confirmed.
        for (const Engine::StoreProduct& product : store->Unconfirmed(id)) {
            Engine::Log::Info(Engine::Format("A purchase of {} from an earlier run is delivered", id));
            GrantPurchase(*offer, product);
        }
    }
}
