/*
 * Fills the cells of the powerup list and the panel that previews one powerup. The cells are built
 * from the player's stacks that hold a Powerup, and each draws itself from its own entry.
 * Selecting a cell takes its ware out of the player's undiscovered inventory, which is also where
 * the badge gets its state.
 */
#include "profile/inventory/PowerupDisplays.h"

#include "engine/base/Format.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "foundation/core/Numbers.h"
#include "match/board/Powerup.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/ColorProfileAssign.h"

ULVARO_REGISTER(PowerupItemDisplay);

void PowerupItemDisplay::Describe(Engine::TypeBuilder<PowerupItemDisplay>& type) {
    type.Base<InventoryItemDisplay>()
        .Field("powerupIcons", &PowerupItemDisplay::powerupIcons)
        .Field("amountTexts", &PowerupItemDisplay::amountTexts)
        .Field("discoverable", &PowerupItemDisplay::discoverable);
}

std::vector<InventoryItemDisplay::Entry> PowerupItemDisplay::GetInventoryItems() const {
    return EntriesOf(CharacterManager::Player().multiWareInventory.GetMultiWaresWithContent<Powerup>());
}

// The ware is removed before the base class handles the selection, so whatever that does already
// finds it discovered. A cell without an item skips the removal but is still selected.
void PowerupItemDisplay::OnSelect() {
    if (GetItem()) {
        CharacterManager::Player().undiscoveredMultiWareInventory.RemoveWare(GetItem()->multiWare.ware);
    }
    InventoryItemDisplay::OnSelect();
}

// False for a cell that has no item.
bool PowerupItemDisplay::HasUndiscovered() const {
    return GetItem() && CharacterManager::Player().undiscoveredMultiWareInventory.HasWare(GetItem()->multiWare.ware);
}

// Needs an item, since both the powerup and the amount are read from it unchecked.
void PowerupItemDisplay::OnDisplayInventoryItem() {
    const Powerup& powerup = *ContentOf<Powerup>(GetItem());
    for (const auto& icon : powerupIcons) {
        icon->sprite = powerup.image;
    }
    for (const auto& text : amountTexts) {
        text->SetText(Engine::Format("x{}", GetItem()->multiWare.amount));
    }
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), powerup.colors, Engine::Include::Inactive);
    discoverable.UpdateDiscovery(*this);
}

// A stack of 0 is disabled even while selected. A stack of 5 whose powerup is in the player's
// loadout is disabled too, unless this cell is the selected one, so the current choice stays
// available.
bool PowerupItemDisplay::OnIsDisabled() const {
    return GetItem()->multiWare.amount == 0 ||
           (!IsSelected() &&
            Core::Contains(CharacterManager::Player().loadout.powerups, ContentOf<Powerup>(GetItem())));
}

ULVARO_REGISTER(PowerupInventoryPreviewDisplay);

void PowerupInventoryPreviewDisplay::Describe(Engine::TypeBuilder<PowerupInventoryPreviewDisplay>& type) {
    type.Base<InventoryPreviewDisplay>()
        .Field("previewImage", &PowerupInventoryPreviewDisplay::previewImage)
        .Field("powerupAmount", &PowerupInventoryPreviewDisplay::powerupAmount)
        .Field("powerupName", &PowerupInventoryPreviewDisplay::powerupName)
        .Field("powerupDescription", &PowerupInventoryPreviewDisplay::powerupDescription)
        .Field("powerupCost", &PowerupInventoryPreviewDisplay::powerupCost);
}

// The amount comes from inventoryItem and not from the powerup passed in. With no item it reads
// "x0", so a powerup can be previewed without a stack.
void PowerupInventoryPreviewDisplay::PreviewPowerup(const Powerup& powerup) const {
    powerupName->SetText(powerup.powerupName);
    powerupDescription->SetText(powerup.powerupDescription);
    powerupCost->SetText(Core::Comma(powerup.cost));
    powerupAmount->SetText(Engine::Format("x{}", inventoryItem ? inventoryItem->multiWare.amount : 0));
    previewImage->sprite = powerup.image;
    // Starts from the parent of the image's node, so the image must not be at the root.
    Tamsel::ColorProfileAssign::AssignAllComponents(*previewImage->GetNode().Parent(), powerup.colors,
                                                    Engine::Include::Inactive);
}

// Runs with inventoryItem set, as its content is dereferenced at once.
void PowerupInventoryPreviewDisplay::OnPreviewInventoryItem() {
    PreviewPowerup(*InventoryItemDisplay::ContentOf<Powerup>(inventoryItem));
}
