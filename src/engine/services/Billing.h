#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

/// A product as the store lists it, and, once bought, the purchase's own marks.
struct StoreProduct {
    /// The game's name for the product.
    std::string definitionId;
    /// The store's name for it.
    std::string storeId;
    std::string localizedTitle;
    double localizedPrice = 0;
    /// The price as the store writes it for the player, currency sign included.
    std::string localizedPriceText;
    /// ISO 4217.
    std::string isoCurrencyCode;
    /// Empty until bought.
    std::string transactionId;
    /// The store's proof of the purchase, a JSON text with a "Payload" member. Never logged.
    std::string receipt;
};

/// Why a purchase did not complete. Numbers are stable: reports carry them.
enum class PurchaseFailureReason {
    StoreUnavailable = 1,
    PurchasePending = 2,
    ProductUnavailable = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    Unknown = 7,
};

const char* ToString(PurchaseFailureReason reason);

struct PurchaseOutcome {
    StoreProduct product;
    /// Empty when the purchase completed.
    std::optional<PurchaseFailureReason> failure;
};

/// The platform's store for real money. Answers come on the main thread, never inside the call. A completed purchase is
/// offered again at every start until the game says it has granted it, so a purchase survives the game being stopped
/// between the store's answer and the save.
class BillingService {
public:
    using Done = std::function<void(const PurchaseOutcome&)>;

    virtual ~BillingService() = default;

    /// Readies the products of these ids, and calls `ready` once they are. Asking again only adds ids.
    virtual void Initialize(const std::vector<std::string>& productIds, std::function<void()> ready) = 0;
    virtual bool IsReady() const = 0;
    /// Empty before the store is ready, and for an id it does not sell.
    virtual std::optional<StoreProduct> Product(const std::string& definitionId) const = 0;
    /// Asks the player to buy. `done` hears the outcome of this purchase alone.
    virtual void Purchase(const std::string& definitionId, Done done) = 0;
    /// Purchases of this product that completed and were not yet confirmed.
    virtual std::vector<StoreProduct> Unconfirmed(const std::string& definitionId) const = 0;
    /// The game has granted and saved the purchase; the store forgets it.
    virtual void Confirm(const std::string& transactionId) = 0;
};

}  // namespace Engine
