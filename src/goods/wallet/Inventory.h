#pragma once

#include <string>

#include "engine/base/Signal.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Mercantile {

class Wallet;

/// What the two kinds of inventory share: tags, the wallet that pays for purchases, and the event of a change.
class Inventory {
public:
    static void Describe(Engine::TypeBuilder<Inventory>& type);

    /// Letter case does not matter.
    bool HasTag(std::string_view wanted) const;
    void UpdateInventory() const { inventoryUpdated.Trigger(); }

    /// Words separated by single spaces.
    std::string tag;
    Engine::Ref<Wallet> wallet;
    Engine::Signal<> inventoryUpdated;

protected:
    /// Whether the wallet paid. Throws when there is no wallet.
    bool Pay(CurrencyAmount price) const;
};

}  // namespace Mercantile
