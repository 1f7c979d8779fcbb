/*
 * Turns the entries supplied by itemDisplay into cells and keeps the selection, the empty panel
 * and the preview in step with them. A newly selected cell reports to OnSelect, which tells the
 * listeners and then runs UpdateDisplay again. Enabling the list refreshes it first, and only then
 * applies the automatic selections, since these need the cells to exist.
 */
#include "profile/inventory/InventoryDisplaySet.h"

#include "engine/reflection/Reflect.h"
#include "profile/inventory/InventoryPreviewDisplay.h"
#include "profile/inventory/LoadoutSlotDisplay.h"

namespace {

constexpr float kPendingSelectionDelay = 0.1f;

}  // namespace

ULVARO_REGISTER(InventoryDisplaySet);

void InventoryDisplaySet::Describe(Engine::TypeBuilder<InventoryDisplaySet>& type) {
    type.Field("selectFirstOnStart", &InventoryDisplaySet::selectFirstOnStart)
        .Field("includeEmptyValue", &InventoryDisplaySet::includeEmptyValue)
        .Field("emptyPanel", &InventoryDisplaySet::emptyPanel)
        .Field("previewDisplay", &InventoryDisplaySet::previewDisplay)
        .Field("itemDisplay", &InventoryDisplaySet::itemDisplay);
}

void InventoryDisplaySet::UpdateDisplay() {
    if (!GetNode().IsActiveInScene()) {
        return;
    }
    auto entries = itemDisplay->GetInventoryItems();
    // The empty choice is a nullopt entry at the front, so three items give four cells. An empty
    // list gets none, because the extra entry would keep emptyPanel from showing.
    if (includeEmptyValue && !entries.empty()) {
        entries.emplace(entries.begin());
    }
    listItemDisplay.Show(entries, [](const auto& entry, auto& cell) { cell.DisplayInventoryItem(entry); });

    // A cell that is left over must not come back selected.
    const Cell selected = Selected();
    VisualSelect(selected);
    emptyPanel->SetActive(entries.empty());
    if (previewDisplay) {
        previewDisplay->PreviewInventoryItem(selected ? selected->GetItem() : std::nullopt);
    }
}

void InventoryDisplaySet::VisualSelect(Cell cell) {
    // Inactive cells are included, so a cell that the list no longer uses loses its selection too.
    // A null argument deselects every cell.
    for (const Cell& other : GetNode().FindAllBelow<InventoryItemDisplay>(Engine::Include::Inactive)) {
        if (other != cell) {
            other->GetNode().Find<SelectableDisplay>()->Deselect();
        }
    }
    if (cell) {
        SelectableDisplay::Select(*cell, false);
    }
}

void InventoryDisplaySet::OnSelect(InventoryItemDisplay& cell) {
    // Listeners run before the refresh, so the redrawn cells reflect whatever the listeners
    // changed.
    selectListeners.Trigger(&InventoryItemDisplaySelectListener::OnInventoryItemDisplaySelect, cell);
    UpdateDisplay();
}

InventoryDisplaySet::Cell InventoryDisplaySet::GetInventoryItemDisplayFor(const LoadoutSlotDisplay& slot) const {
    const auto cells = listItemDisplay.Displays();
    const auto found = std::ranges::find_if(cells, [&](const Cell& cell) { return slot.HasContent(*cell); });
    // Null when no cell matches; callers must allow for that.
    return found != cells.end() ? *found : nullptr;
}

void InventoryDisplaySet::WhenEnabled() {
    UpdateDisplay();
    if (previewDisplay) {
        previewDisplay->ShowPreview();
    }
    // An existing selection is kept. With includeEmptyValue set, the first cell is the empty
    // choice.
    if (const auto cells = listItemDisplay.Displays(); selectFirstOnStart && !Selected() && !cells.empty()) {
        SelectableDisplay::Select(*cells.front(), true);
    }
    RunAfter(kPendingSelectionDelay, [this] { SelectPending(); });
}

void InventoryDisplaySet::SelectPending() {
    // The request is cleared before the search, so it is used up even when no cell matches it and
    // cannot return on a later enable.
    const auto wanted = std::exchange(toSelect, std::nullopt);
    for (const Cell& cell : listItemDisplay.Displays()) {
        // HasSameContent compares the wares and not the amounts, so a stack is still found after
        // its count has changed. The empty choice is skipped, as it has no item.
        if (wanted && cell->GetItem() && cell->GetItem()->HasSameContent(*wanted)) {
            SelectableDisplay::Select(*cell, true);
        }
    }
}
