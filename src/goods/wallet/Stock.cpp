/*
 * Decides which wares a catalogue can take, and searches several catalogues for the ware of a
 * given content.
 */
#include "goods/wallet/Stock.h"

#include "engine/reflection/Reflect.h"
#include "goods/wallet/MercU.h"

namespace Mercantile {

using Engine::Ref;

ULVARO_REGISTER(Stock);
ULVARO_REGISTER(StockPrizeSourceObject);

void Stock::Describe(Engine::TypeBuilder<Stock>& type) {
    type.Field("tag", &Stock::tag).Field("inventory", &Stock::inventory);
}

// A tag of nothing but whitespace counts as blank. Any other is compared whole, not word by word
// as in Inventory::HasTag.
bool Stock::CanHaveWare(std::string_view wareTag) const {
    return tag.find_first_not_of(" \t\r\n") == std::string::npos || MercU::IsSameTag(tag, wareTag);
}

WareInventory::List Stock::GetStockableWares(const WareInventory& candidates) const {
    WareInventory::List stockable = candidates.GetUnstockedWares(inventory);
    // The empty reference must be tested first, because CanHaveWare reads the ware's tag.
    std::erase_if(stockable, [this](const Ref<Ware>& ware) { return !ware || !CanHaveWare(*ware); });
    return stockable;
}

void StockPrizeSourceObject::Describe(Engine::TypeBuilder<StockPrizeSourceObject>& type) {
    type.Field("stocks", &StockPrizeSourceObject::stocks);
}

Ref<Ware> StockPrizeSourceObject::GetWareFor(Ref<Ware::Content> content) const {
    // Catalogues are asked in list order, so the earliest with the content decides. Entries must
    // not be empty.
    for (const Ref<Stock>& stock : stocks) {
        if (const Ref<Ware> ware = stock->inventory.GetWareWithContent(content)) {
            return ware;
        }
    }
    return nullptr;
}

}  // namespace Mercantile
