/*
 * Adds behaviour to a loadout slot from components beside it. The choosable part opens the chooser
 * when its slot is selected and passes it the slot, and the editable part offers unlocking,
 * adding, removing and replacing. Both work through Slot(), which holds the content and the rules,
 * and refresh their own widgets when the slot is displayed as locked or unlocked.
 */
#include "profile/inventory/LoadoutSlotCompanions.h"

#include "economy/counters/PriceDisplay.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "profile/inventory/InventoryChoosePopupDisplay.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(ChoosableLoadoutSlotDisplay);

void ChoosableLoadoutSlotDisplay::Describe(Engine::TypeBuilder<ChoosableLoadoutSlotDisplay>& type) {
    type.Field("itemName", &ChoosableLoadoutSlotDisplay::itemName)
        .Field("selectedMark", &ChoosableLoadoutSlotDisplay::selectedMark)
        .Field("inventoryChoosePopupDisplay", &ChoosableLoadoutSlotDisplay::inventoryChoosePopupDisplay)
        .Method("OnTapInfo", &ChoosableLoadoutSlotDisplay::OnTapInfo);
}

void ChoosableLoadoutSlotDisplay::OnTapInfo() const {
    inventoryChoosePopupDisplay->DisplayInfo(Slot());
}

void ChoosableLoadoutSlotDisplay::WhenDisabled() {
    // The chooser goes away with the screen, and a slot that stayed selected could not open it again.
    if (const auto selectable = GetNode().Find<SelectableDisplay>(); selectable && selectable->IsSelected()) {
        selectable->Deselect();
        inventoryChoosePopupDisplay->Close();
    }
}

void ChoosableLoadoutSlotDisplay::OnDisplayUnlocked() {
    // The name label is optional.
    if (itemName) {
        itemName->SetText(Slot().GetItemName());
    }
}

void ChoosableLoadoutSlotDisplay::OnSelect() {
    // Selecting the slot is what opens the chooser. The chooser deselects it again when its page
    // starts to end, which makes the next tap count as a new selection.
    inventoryChoosePopupDisplay->DisplayChooseForSet(*this);
}

void ChoosableLoadoutSlotDisplay::OnDisplaySelect() {
    // Reads the state afresh, so the same call serves both selection and deselection.
    selectedMark->SetActive(GetNode().Find<SelectableDisplay>()->IsSelected());
}

ULVARO_REGISTER(EditableLoadoutSlotDisplay);

void EditableLoadoutSlotDisplay::Describe(Engine::TypeBuilder<EditableLoadoutSlotDisplay>& type) {
    type.Field("isUnlockable", &EditableLoadoutSlotDisplay::isUnlockable)
        .Field("unlockPrice", &EditableLoadoutSlotDisplay::unlockPrice)
        .Field("unlock", &EditableLoadoutSlotDisplay::unlock)
        .Field("replaceSlot", &EditableLoadoutSlotDisplay::replaceSlot)
        .Method("OnTapUnlock", &EditableLoadoutSlotDisplay::OnTapUnlock)
        .Method("OnTapAddToSlot", &EditableLoadoutSlotDisplay::OnTapAddToSlot)
        .Method("OnTapRemoveFromSlot", &EditableLoadoutSlotDisplay::OnTapRemoveFromSlot)
        .Method("OnTapPreviewSlot", &EditableLoadoutSlotDisplay::OnTapPreviewSlot);
}

void EditableLoadoutSlotDisplay::OnTapAddToSlot() const {
    // The slot is changed first, and the animation then plays whatever came of the change.
    Slot().AddToSlot();
    Animate();
}

void EditableLoadoutSlotDisplay::OnTapRemoveFromSlot() const {
    Slot().RemoveFromSlot();
    Animate();
}

void EditableLoadoutSlotDisplay::OnDisplayLocked() {
    // Both must agree: the flag set on this component and the slot's own answer. With either one
    // false, the unlock node is hidden and no price is filled in.
    const bool isForSale = isUnlockable && Slot().IsUnlockable();
    unlock->SetActive(isForSale);
    if (isForSale) {
        // The price is looked up among inactive nodes as well, so it is found even if its own node
        // is hidden.
        unlock->FindBelow<PriceDisplay>(Engine::Include::Inactive)->DisplayPrice(unlockPrice);
    }
}

void EditableLoadoutSlotDisplay::OnDisplayUnlocked() {
    // Slots without a replace control leave this unset.
    if (replaceSlot) {
        replaceSlot->SetActive(Slot().IsReplaceSlotAvailable());
    }
}

void EditableLoadoutSlotDisplay::Animate() const {
    // A slot whose node has no Animatable changes without an animation.
    if (const auto animatable = GetNode().Find<Tamsel::Animatable>()) {
        animatable->Play();
    }
}
