#pragma once

#include "profile/inventory/LoadoutSlotDisplay.h"
#include "ui/widgets/SelectableDisplay.h"

class InventoryChoosePopupDisplay;

/// Opens a chooser for the loadout slot on its node when that is selected. A locked slot cannot be.
class ChoosableLoadoutSlotDisplay : public Engine::Component,
                                    public LoadoutSlotDisplay::LoadoutSlotDisplayable,
                                    public SelectableDisplay::Selectable {
public:
    static void Describe(Engine::TypeBuilder<ChoosableLoadoutSlotDisplay>& type);

    LoadoutSlotDisplay& Slot() const { return *GetNode().Find<LoadoutSlotDisplay>(); }
    void Choose(const InventoryItemDisplay& cell) const { Slot().SetContent(cell); }
    void OnTapInfo() const;

private:
    void WhenDisabled() override;

    void OnDisplayUnlocked() override;
    void OnSelect() override;
    void OnDisplaySelect() override;
    bool IsSelectable() override { return Slot().IsUnlocked(); }

    /// Optional.
    Engine::Ref<Engine::RichText> itemName;
    /// Shown while the chooser fills this slot; its pointer alone would not tell the rows apart.
    Engine::Ref<Engine::Node> selectedMark;
    Engine::Ref<InventoryChoosePopupDisplay> inventoryChoosePopupDisplay;
};

/// Sells the loadout slot on its node when that is the next locked one, and passes on the taps that edit it.
class EditableLoadoutSlotDisplay : public Engine::Component, public LoadoutSlotDisplay::LoadoutSlotDisplayable {
public:
    static void Describe(Engine::TypeBuilder<EditableLoadoutSlotDisplay>& type);

    void OnTapUnlock() const { Slot().Unlock(unlockPrice); }
    void OnTapAddToSlot() const;
    void OnTapRemoveFromSlot() const;
    void OnTapPreviewSlot() const { Slot().PreviewItem(); }

private:
    void OnDisplayLocked() override;
    void OnDisplayUnlocked() override;

    LoadoutSlotDisplay& Slot() const { return *GetNode().Find<LoadoutSlotDisplay>(); }
    void Animate() const;

    bool isUnlockable = false;
    Mercantile::CurrencyAmount unlockPrice;
    /// A button with a price display.
    Engine::Ref<Engine::Node> unlock;
    /// Optional.
    Engine::Ref<Engine::Node> replaceSlot;
};
