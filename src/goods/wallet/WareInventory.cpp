/*
 * Keeps the list of owned wares unique and tells listeners when it is touched. Additions, whether
 * single, merged from another inventory or bought, all pass through AddWare, so the duplicate
 * check and the content's filter apply to each of them. Comparisons with a stock leave both
 * inventories as they are.
 */
#include "goods/wallet/WareInventory.h"

#include "engine/reflection/Reflect.h"
#include "goods/wallet/MercU.h"

namespace Mercantile {

using Engine::Ref;

void WareInventory::Describe(Engine::TypeBuilder<WareInventory>& type) {
    type.Base<Inventory>().Field("wares", &WareInventory::wares);
}

WareInventory WareInventory::Equipped() {
    WareInventory inventory;
    inventory.tag = "equipped";
    return inventory;
}

void WareInventory::AddWare(Ref<Ware> ware) {
    if (ware && !HasWare(ware)) {
        wares.push_back(ware);
        // The ware is already in the list when its filter runs, so a filter that adds the same
        // ware again stops at HasWare instead of recursing.
        if (const Ref<Ware::WareFilter> filter = ware->GetFilter()) {
            filter->OnAddWare(*ware, *this);
        }
    }
    UpdateInventory();
}

void WareInventory::RemoveWare(Ref<Ware> ware) {
    if (const auto entry = std::find(wares.begin(), wares.end(), ware); entry != wares.end()) {
        wares.erase(entry);
    }
    UpdateInventory();
}

void WareInventory::AddInventory(const WareInventory& other) {
    // Loops over a copy, because AddWare runs filters that could alter the other inventory during
    // the loop. Each entry raises its own update.
    for (const Ref<Ware>& ware : List(other.wares)) {
        AddWare(ware);
    }
}

bool WareInventory::HasWare(Ref<Ware> ware) const {
    return ware && MercU::Contains(wares, ware);
}

Ref<Ware> WareInventory::First(const std::function<bool(Ware&)>& condition) const {
    // Empty entries are skipped before the condition runs, so conditions may use the ware without
    // a check.
    const auto found = std::ranges::find_if(wares, [&](const Ref<Ware>& ware) { return ware && condition(*ware); });
    return found != wares.end() ? *found : nullptr;
}

WareInventory::List WareInventory::GetBoughtWares(const WareInventory& stockInventory) const {
    // With A and B in stock and B and C owned, this gives B, GetUnboughtWares gives A and
    // GetUnstockedWares gives C.
    return MercU::Intersect(stockInventory.wares, wares);
}

WareInventory::List WareInventory::GetUnboughtWares(const WareInventory& stockInventory) const {
    return MercU::Exclude(stockInventory.wares, wares);
}

WareInventory::List WareInventory::GetUnstockedWares(const WareInventory& stockInventory) const {
    return MercU::Exclude(wares, stockInventory.wares);
}

// Returns this inventory so that a purchase can follow in the same expression. The payer stays set
// for later purchases.
WareInventory& WareInventory::Using(Ref<Wallet> payer) {
    wallet = payer;
    return *this;
}

bool WareInventory::Buy(Ref<Ware> ware) {
    // The ware must not be null, as its price is read before AddWare checks it. A refused payment
    // leaves the list untouched.
    const bool paid = Pay(ware->price);
    if (paid) {
        AddWare(ware);
    }
    return paid;
}

}  // namespace Mercantile
