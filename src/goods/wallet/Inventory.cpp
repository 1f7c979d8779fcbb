/*
 * Matches an inventory's tags and charges its wallet on behalf of the derived inventories.
 */
#include "goods/wallet/Inventory.h"

#include <algorithm>
#include <ranges>

#include "engine/reflection/Reflect.h"
#include "goods/wallet/MercU.h"
#include "goods/wallet/Wallet.h"

namespace Mercantile {

void Inventory::Describe(Engine::TypeBuilder<Inventory>& type) {
    type.Field("tag", &Inventory::tag);
}

// Words are compared whole, so "hat" is found in "Red Hat" but not in "hats".
bool Inventory::HasTag(std::string_view wanted) const {
    return std::ranges::any_of(tag | std::views::split(' '), [&](const auto& word) {
        return MercU::IsSameTag({word.begin(), word.end()}, wanted);
    });
}

// Too little money returns false; a missing wallet, or one without the price's currency, throws.
bool Inventory::Pay(CurrencyAmount price) const {
    if (!wallet) {
        throw std::logic_error("Wallet not specified");
    }
    return wallet->SpendCurrency(price).successful;
}

}  // namespace Mercantile
