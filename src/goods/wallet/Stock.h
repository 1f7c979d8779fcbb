#pragma once

#include "goods/wallet/WareInventory.h"

namespace Mercantile {

/// A catalogue of wares, such as stands behind a shop's shelf.
class Stock : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Stock>& type);

    /// A stock with a blank tag can have anything.
    bool CanHaveWare(std::string_view wareTag) const;
    bool CanHaveWare(const Ware& ware) const { return CanHaveWare(ware.tag); }
    /// The wares of `candidates` that the catalogue could take and does not have yet.
    WareInventory::List GetStockableWares(const WareInventory& candidates) const;

    std::string tag;
    WareInventory inventory;
};

/// Finds the ware that sells a content among several catalogues.
class StockPrizeSourceObject : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<StockPrizeSourceObject>& type);

    Engine::Ref<Ware> GetWareFor(Engine::Ref<Ware::Content> content) const;

private:
    std::vector<Engine::Ref<Stock>> stocks;
};

}  // namespace Mercantile
