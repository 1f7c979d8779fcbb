#pragma once

#include "goods/wallet/Inventory.h"
#include "goods/wallet/Ware.h"

namespace Mercantile {

/// Stacks of countable wares, one for each ware, in the order they were first added. A stack is found by its ware
/// alone, and look-ups skip those whose ware no longer exists.
class MultiWareInventory : public Inventory {
public:
    static void Describe(Engine::TypeBuilder<MultiWareInventory>& type);

    /// Adds to the ware's stack, which keeps its own tag, or starts one.
    void AddMultiWare(MultiWare stack);
    /// False, with nothing changed, when there is no such stack or a partial removal is refused.
    bool RemoveMultiWare(const MultiWare& stack, bool abortIfPartialRemoval = false, bool removeIfEmpty = false);
    void RemoveMultiWareOfAnyAmount(MultiWare stack);
    void AddInventory(const MultiWareInventory& other);
    /// Drops the stacks of amount 0.
    void Trim();

    /// True for a stack of amount 0 too.
    bool HasMultiWare(const MultiWare& stack) const { return IndexOf(stack.ware) >= 0; }
    MultiWare GetMultiWareWithWare(Engine::Ref<Ware> ware) const { return StackAt(IndexOf(ware)); }

    template <class T>
    std::vector<MultiWare> GetMultiWaresWithContent() const {
        std::vector<MultiWare> found = multiItems;
        std::erase_if(found, [](const MultiWare& stack) { return !stack.ware || !stack.ware->HasContent<T>(); });
        return found;
    }

    template <class T>
    std::vector<Engine::Ref<T>> GetItemsFromWares() const {
        std::vector<Engine::Ref<T>> items;
        for (const MultiWare& stack : GetMultiWaresWithContent<T>()) {
            items.push_back(stack.ware->GetContent<T>());
        }
        return items;
    }

    /// -1 when no stack has this content.
    template <class T>
    int GetMultiWareIndexWithContent(Engine::Ref<T> content) const {
        return IndexWhere([&](Ware& ware) { return ware.GetContent<T>() == content; });
    }

    template <class T>
    MultiWare GetMultiWareWithContent(Engine::Ref<T> content) const {
        return StackAt(GetMultiWareIndexWithContent(content));
    }

    MultiWareInventory& Using(Engine::Ref<Wallet> payer);
    /// Whether the price of the whole stack was paid.
    bool Buy(MultiWare stack);

    std::vector<MultiWare> multiItems;

private:
    int IndexWhere(const std::function<bool(Ware&)>& condition) const;
    int IndexOf(Engine::Ref<Ware> ware) const;
    MultiWare StackAt(int index) const { return index >= 0 ? multiItems[index] : MultiWare{}; }
};

}  // namespace Mercantile
