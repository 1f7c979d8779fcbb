#pragma once

#include "goods/wallet/Inventory.h"
#include "goods/wallet/Ware.h"

namespace Mercantile {

/// A set of unique wares, in the order they were added. A save can hold wares that no longer exist, so every look-up
/// skips empty entries.
class WareInventory : public Inventory {
public:
    using List = std::vector<Engine::Ref<Ware>>;

    static void Describe(Engine::TypeBuilder<WareInventory>& type);
    static WareInventory Make(List wares) { return WareInventory(std::move(wares)); }
    /// An empty inventory tagged "equipped".
    static WareInventory Equipped();

    WareInventory() = default;
    explicit WareInventory(List wares) : wares(std::move(wares)) {}
    /// A copy has the wares and the tag, but no wallet and no listeners.
    WareInventory(const WareInventory& other) : Inventory(other), wares(other.wares) { wallet = nullptr; }
    WareInventory& operator=(const WareInventory&) = default;

    /// Both raise `inventoryUpdated` even when nothing changes.
    void AddWare(Engine::Ref<Ware> ware);
    void RemoveWare(Engine::Ref<Ware> ware);
    void AddInventory(const WareInventory& other);
    /// Drops the wares that no longer exist.
    void Trim() { std::erase(wares, nullptr); }

    bool HasWare(Engine::Ref<Ware> ware) const;
    bool HasWare(const std::function<bool(Ware&)>& condition) const { return static_cast<bool>(First(condition)); }

    /// The wares whose content is a `T`.
    template <class T>
    List GetWares() const {
        List found = wares;
        std::erase_if(found, [](const Engine::Ref<Ware>& ware) { return !ware || !ware->HasContent<T>(); });
        return found;
    }

    template <class T>
    std::vector<Engine::Ref<T>> GetItemsFromWares() const {
        std::vector<Engine::Ref<T>> items;
        for (const Engine::Ref<Ware>& ware : GetWares<T>()) {
            items.push_back(ware->GetContent<T>());
        }
        return items;
    }

    template <class T>
    Engine::Ref<Ware> GetWareWithContent() const {
        return First([](Ware& ware) { return ware.HasContent<T>(); });
    }

    template <class T>
    Engine::Ref<Ware> GetWareWithContent(Engine::Ref<T> content) const {
        return First([&](Ware& ware) { return ware.GetContent<T>() == content; });
    }

    /// The catalogue's wares that this inventory holds, and those that it does not.
    List GetBoughtWares(const WareInventory& stockInventory) const;
    List GetUnboughtWares(const WareInventory& stockInventory) const;
    /// This inventory's wares that the catalogue lacks.
    List GetUnstockedWares(const WareInventory& stockInventory) const;

    WareInventory& Using(Engine::Ref<Wallet> payer);
    /// Whether the price was paid. A ware that is owned already is charged again.
    bool Buy(Engine::Ref<Ware> ware);

    List wares;

private:
    Engine::Ref<Ware> First(const std::function<bool(Ware&)>& condition) const;
};

}  // namespace Mercantile
