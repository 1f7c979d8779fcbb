/*
 * Holds one entry and shows the panel that fits it: empty, non-empty or disabled. Selection
 * changes pass through OnDisplaySelect, which displays the stored entry again, while a new
 * selection is passed up to the enclosing InventoryDisplaySet.
 */
#include "profile/inventory/InventoryItemDisplay.h"

#include "engine/reflection/Reflect.h"
#include "profile/inventory/InventoryDisplaySet.h"

void InventoryItemDisplay::Describe(Engine::TypeBuilder<InventoryItemDisplay>& type) {
    type.Field("empty", &InventoryItemDisplay::empty)
        .Field("nonEmpty", &InventoryItemDisplay::nonEmpty)
        .Field("disabled", &InventoryItemDisplay::disabled)
        .Field("selectedMark", &InventoryItemDisplay::selectedMark)
        .Field("mayBeDisabled", &InventoryItemDisplay::mayBeDisabled);
}

void InventoryItemDisplay::DisplayInventoryItem(Entry entry) {
    // The entry is taken by value because OnDisplaySelect passes in this very member. It must be
    // stored before IsDisabled is asked, which reads it.
    item = std::move(entry);
    selectedMark->SetActive(IsSelected());
    if (item) {
        ShowPanel(IsDisabled() ? disabled : nonEmpty);
        OnDisplayInventoryItem();
    } else {
        OnDisplayEmpty();
    }
}

bool InventoryItemDisplay::IsSelected() const {
    return GetNode().Find<SelectableDisplay>()->IsSelected();
}

void InventoryItemDisplay::OnSelect() {
    GetNode().FindAbove<InventoryDisplaySet>(Engine::Include::Inactive)->OnSelect(*this);
}

std::vector<InventoryItemDisplay::Entry> InventoryItemDisplay::EntriesOf(
    const std::vector<Mercantile::MultiWare>& stacks) {
    std::vector<Entry> entries;
    entries.reserve(stacks.size());
    for (const Mercantile::MultiWare& stack : stacks) {
        // Only the stack is set; the unique ware stays empty, as Item expects.
        entries.emplace_back(Item{.multiWare = stack});
    }
    return entries;
}

void InventoryItemDisplay::ShowPanel(Engine::Ref<Engine::Node> panel) const {
    // Panels are optional. If the requested one is unset, the others are still hidden.
    for (const auto& candidate : {empty, nonEmpty, disabled}) {
        if (candidate) {
            candidate->SetActive(candidate == panel);
        }
    }
}
