#pragma once

#include "foundation/core/Approacher.h"
#include "profile/inventory/InventoryDisplaySet.h"
#include "ui/framework/Page.h"
#include "ui/shell/PopupDisplay.h"

class ChoosableLoadoutSlotDisplay;

/// A popup that points at one loadout slot, and fills it with the cell that the player taps. Opening or closing it
/// changes nothing. Of the choosers under one parent, one is open at a time.
class InventoryChoosePopupDisplay : public PopupDisplay,
                                    public InventoryDisplaySet::InventoryItemDisplaySelectListener,
                                    public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<InventoryChoosePopupDisplay>& type);

    void DisplayChooseForSet(ChoosableLoadoutSlotDisplay& slot);
    /// Previews what the slot holds.
    void DisplayInfo(const LoadoutSlotDisplay& slot) const;

private:
    void WhenCreated() override;

    void OnInventoryItemDisplaySelect(InventoryItemDisplay& display) override;
    void OnPageEndStart(Tamsel::Page& page) override;
    void OnPageEndFinish(Tamsel::Page& /*page*/) override {}

    void OnListDisplay() const;
    void SetPointerX(float x) const;

    /// The pointers.
    std::vector<Engine::Ref<Engine::Node>> attachXPosition;
    /// Set when the preview is a page of its own, in one book with the list's.
    Engine::Ref<Tamsel::Page> previewPage;
    Core::CurvedApproacher xApproacher;

    Engine::Ref<InventoryDisplaySet> inventoryDisplaySet;
    Engine::Ref<InventoryPreviewDisplay> inventoryPreviewDisplay;
    Engine::Ref<ChoosableLoadoutSlotDisplay> choosableLoadoutSlotDisplay;
};
