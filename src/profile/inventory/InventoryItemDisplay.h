#pragma once

#include <optional>

#include "goods/wallet/Ware.h"
#include "ui/widgets/SelectableDisplay.h"

/// One cell of an `InventoryDisplaySet`. A subclass says what the list holds, and how an entry looks.
class InventoryItemDisplay : public Engine::Component, public SelectableDisplay::Selectable {
public:
    /// A unique ware or a stack; one of the two is set.
    struct Item {
        bool HasSameContent(const Item& other) const {
            return ware == other.ware && multiWare.ware == other.multiWare.ware;
        }

        Engine::Ref<Mercantile::Ware> ware;
        Mercantile::MultiWare multiWare;
    };

    /// None stands for the empty choice.
    using Entry = std::optional<Item>;

    static void Describe(Engine::TypeBuilder<InventoryItemDisplay>& type);

    /// Empty for the empty choice, and for a content of another class.
    template <class T>
    static Engine::Ref<T> ContentOf(const Entry& entry) {
        return entry ? (entry->ware ? entry->ware : entry->multiWare.ware)->GetContent<T>() : nullptr;
    }

    virtual std::vector<Entry> GetInventoryItems() const = 0;
    const Entry& GetItem() const { return item; }
    void DisplayInventoryItem(Entry entry);

    bool IsSelected() const;
    bool IsDisabled() const { return mayBeDisabled && item && OnIsDisabled(); }

    void OnSelect() override;
    bool IsSelectable() override { return !IsDisabled(); }
    void OnDisplaySelect() override { DisplayInventoryItem(item); }

protected:
    static std::vector<Entry> EntriesOf(const std::vector<Mercantile::MultiWare>& stacks);

    virtual void OnDisplayEmpty() { ShowPanel(empty); }
    /// These two are asked only when there is an entry.
    virtual void OnDisplayInventoryItem() = 0;
    virtual bool OnIsDisabled() const { return false; }

private:
    void ShowPanel(Engine::Ref<Engine::Node> panel) const;

    Engine::Ref<Engine::Node> empty;
    Engine::Ref<Engine::Node> nonEmpty;
    Engine::Ref<Engine::Node> disabled;
    /// Active while the cell is selected.
    Engine::Ref<Engine::Node> selectedMark;
    bool mayBeDisabled = false;

    Entry item;
};
