/*
 * Links the loadout slot that asked for a choice to a list of inventory cells. DisplayChooseForSet
 * stores the slot, moves the pointers to it and refreshes the list, and the callbacks registered
 * in WhenCreated then work on that stored slot. A selected cell goes to the slot's Choose, a
 * redrawn list marks the cell that the slot holds, and the closing page deselects the slot.
 */
#include "profile/inventory/InventoryChoosePopupDisplay.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Geometry.h"
#include "foundation/core/SceneHelpers.h"
#include "profile/inventory/InventoryPreviewDisplay.h"
#include "profile/inventory/LoadoutSlotCompanions.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(InventoryChoosePopupDisplay);

void InventoryChoosePopupDisplay::Describe(Engine::TypeBuilder<InventoryChoosePopupDisplay>& type) {
    type.Base<PopupDisplay>()
        .Field("attachXPosition", &InventoryChoosePopupDisplay::attachXPosition)
        .Field("previewPage", &InventoryChoosePopupDisplay::previewPage)
        .Field("xApproacher", &InventoryChoosePopupDisplay::xApproacher);
}

void InventoryChoosePopupDisplay::DisplayChooseForSet(ChoosableLoadoutSlotDisplay& slot) {
    choosableLoadoutSlotDisplay = slot;
    const float x = slot.GetNode().Position().x;
    // With the popup already open, the pointers glide over from the previous slot. Otherwise they
    // are placed at the new slot at once, as there is no earlier position worth moving from.
    if (GetPopupBook().IsShowingPopup()) {
        xApproacher.Approach(x);
    } else {
        xApproacher.Set(x);
        SetPointerX(x);
    }
    // A switch of slots while the preview page is up leads back to the list, where the choice is
    // made.
    if (previewPage && previewPage->IsShowing()) {
        previewPage->GetBook().GoToPage(*Core::GetComponentInParents<Tamsel::Page>(*inventoryDisplaySet));
    }
    for (const auto& other : GetNode().Parent()->FindAllBelow<InventoryChoosePopupDisplay>()) {
        if (other != this && other->GetPopupBook().IsShowingPopup()) {
            other->Close();
        }
    }
    // Display comes before the refresh because UpdateDisplay returns early while the list is
    // inactive. The explicit refresh also serves a popup that was already open, where the list
    // still reflects the previous slot.
    Display();
    inventoryDisplaySet->UpdateDisplay();
}

void InventoryChoosePopupDisplay::DisplayInfo(const LoadoutSlotDisplay& slot) const {
    const auto cell = inventoryDisplaySet->GetInventoryItemDisplayFor(slot);
    // A slot whose content has no cell in the list previews as empty.
    inventoryPreviewDisplay->PreviewInventoryItem(cell ? cell->GetItem() : std::nullopt);
    inventoryPreviewDisplay->ShowPreview();
}

void InventoryChoosePopupDisplay::WhenCreated() {
    inventoryDisplaySet = GetNode().FindBelow<InventoryDisplaySet>(Engine::Include::Inactive);
    inventoryPreviewDisplay = GetNode().FindBelow<InventoryPreviewDisplay>(Engine::Include::Inactive);
    xApproacher.autoUpdating = true;
    xApproacher.FloatValueUpdated.Add(*this, [this](float x) { SetPointerX(x); });
    inventoryDisplaySet->AddInventoryItemDisplaySelectListener(this);
    inventoryDisplaySet->listItemDisplay.onListDisplay.Add(*this, [this] { OnListDisplay(); });
    GetPopupBook().GetPopupPage()->AddPageEndListener(this);
}

void InventoryChoosePopupDisplay::OnInventoryItemDisplaySelect(InventoryItemDisplay& display) {
    // Needs the slot stored by DisplayChooseForSet; there is no null check here, unlike in
    // OnListDisplay.
    choosableLoadoutSlotDisplay->Choose(display);
}

void InventoryChoosePopupDisplay::OnPageEndStart(Tamsel::Page& /*page*/) {
    // A slot left selected could not be tapped to open the chooser again.
    choosableLoadoutSlotDisplay->GetNode().Find<SelectableDisplay>()->Deselect();
}

void InventoryChoosePopupDisplay::OnListDisplay() const {
    // The list can be displayed before a slot has asked for a choice.
    if (choosableLoadoutSlotDisplay) {
        const LoadoutSlotDisplay& slot = choosableLoadoutSlotDisplay->Slot();
        // VisualSelect keeps this marking from reaching OnInventoryItemDisplaySelect, which would
        // choose the item anew. A null cell clears the selection.
        inventoryDisplaySet->VisualSelect(inventoryDisplaySet->GetInventoryItemDisplayFor(slot));
    }
}

void InventoryChoosePopupDisplay::SetPointerX(float x) const {
    for (const auto& pointer : attachXPosition) {
        pointer->SetPosition(Core::WithX(pointer->Position(), x));
    }
}
