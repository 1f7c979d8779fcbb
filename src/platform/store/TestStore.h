#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/Billing.h"

namespace Engine {
class Preferences;
}

namespace Platform {

class StoreCatalogue;
class StoreSheet;

/// The store of the desktop build, where every purchase is a test and no money moves. Its sheet asks the player, as a
/// phone's store would. What it sells is content; what was bought and is not yet confirmed is kept in a file of its
/// own, so that it is offered again after a restart.
class TestStore final : public Engine::BillingService {
public:
    /// The file holds the unconfirmed purchases; an empty path keeps them for the run only.
    explicit TestStore(const std::string& ledgerPath);
    ~TestStore() override;

    void Initialize(const std::vector<std::string>& productIds, std::function<void()> ready) override;
    bool IsReady() const override { return ready; }
    std::optional<Engine::StoreProduct> Product(const std::string& definitionId) const override;
    void Purchase(const std::string& definitionId, Done done) override;
    std::vector<Engine::StoreProduct> Unconfirmed(const std::string& definitionId) const override;
    void Confirm(const std::string& transactionId) override;

    // For the sheet.
    void AttachSheet(StoreSheet& attached);
    /// The player's answer on the sheet to the purchase it shows.
    void Answer(std::optional<Engine::PurchaseFailureReason> failure);

private:
    struct Open {
        Engine::StoreProduct product;
        Done done;
    };

    const StoreCatalogue& Catalogue() const;
    static void Answer(Done done, Engine::PurchaseOutcome outcome);

    std::unique_ptr<Engine::Preferences> ledger;
    Engine::Ref<StoreSheet> sheet;
    std::optional<Open> open;
    bool ready = false;
    bool readying = false;
    std::vector<std::function<void()>> readyListeners;
};

}  // namespace Platform
