#pragma once

#include "engine/base/Listeners.h"
#include "profile/inventory/InventoryItemDisplay.h"
#include "ui/lists/ListDisplaySet.h"

class InventoryPreviewDisplay;
class LoadoutSlotDisplay;

/// A list of what the player owns, as the selectable cells directly below its node, with a preview of the selected one.
/// It refreshes whenever it is enabled.
class InventoryDisplaySet : public Engine::Component {
public:
    using Cell = Engine::Ref<InventoryItemDisplay>;

    /// Hears of a new selection, and never of a mere refresh.
    struct InventoryItemDisplaySelectListener {
        virtual ~InventoryItemDisplaySelectListener() = default;
        virtual void OnInventoryItemDisplaySelect(InventoryItemDisplay& display) = 0;
    };

    static void Describe(Engine::TypeBuilder<InventoryDisplaySet>& type);

    void AddInventoryItemDisplaySelectListener(Engine::Ref<InventoryItemDisplaySelectListener> listener) {
        selectListeners.Add(listener);
    }
    void RemoveInventoryItemDisplaySelectListener(Engine::Ref<InventoryItemDisplaySelectListener> listener) {
        selectListeners.Remove(listener);
    }

    /// Does nothing while the list is off screen.
    void UpdateDisplay();
    Cell Selected() const { return SelectableDisplay::GetSelected<InventoryItemDisplay>(GetNode()); }
    /// Selects a cell, or none, and tells nobody.
    void VisualSelect(Cell cell);
    /// The cell has just been selected.
    void OnSelect(InventoryItemDisplay& cell);
    /// The cell of what the slot holds, if there is one.
    Cell GetInventoryItemDisplayFor(const LoadoutSlotDisplay& slot) const;

    /// An entry to select once, soon after the list is next enabled.
    InventoryItemDisplay::Entry toSelect;
    ListDisplaySet<InventoryItemDisplay::Entry, InventoryItemDisplay> listItemDisplay;

private:
    void WhenCreated() override { listItemDisplay.Initialize(GetNode()); }
    void WhenEnabled() override;

    void SelectPending();

    bool selectFirstOnStart = false;
    /// Puts an empty choice before a list that is not empty.
    bool includeEmptyValue = false;
    Engine::Ref<Engine::Node> emptyPanel;
    Engine::Ref<InventoryPreviewDisplay> previewDisplay;
    /// The cell that says what the list holds.
    Cell itemDisplay;

    Engine::Listeners<InventoryItemDisplaySelectListener> selectListeners;
};
