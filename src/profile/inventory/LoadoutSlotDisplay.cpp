/*
 * Draws the slots of a loadout and passes edits of them to the inventory manager. LoadoutDisplay
 * gives one Loadout to the slots below its node, and each slot keeps a pointer to it. A slot's
 * look follows from its own index and the list for its kind: an index past the end is locked, a
 * null entry is empty, anything else is filled. The base class runs the shared flow of redrawing,
 * filling and buying, while the stone and powerup slots supply the list, the content and the
 * manager call. The state is read from the loadout each time, so a change shows only after a
 * redraw.
 */
#include "profile/inventory/LoadoutSlotDisplay.h"

#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "foundation/core/SceneHelpers.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "profile/inventory/InventoryItemDisplay.h"
#include "profile/inventory/InventoryManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/ColorProfileAssign.h"

using Engine::Include;
using Engine::Ref;

void LoadoutSlotDisplay::Describe(Engine::TypeBuilder<LoadoutSlotDisplay>& type) {
    type.Field("locked", &LoadoutSlotDisplay::locked)
        .Field("unlocked", &LoadoutSlotDisplay::unlocked)
        .Field("empty", &LoadoutSlotDisplay::empty)
        .Field("purchaseNoise", &LoadoutSlotDisplay::purchaseNoise);
}

// Keeps the address and not a copy, so that a later UpdateDisplay reads the loadout as it is then.
void LoadoutSlotDisplay::DisplayFromLoadout(const Loadout& newLoadout) {
    loadout = &newLoadout;
    UpdateDisplay();
}

// Leaves just one of the three nodes active. A locked slot has null content and so counts as empty
// too, which is why the empty look also asks for IsUnlocked. With a list of 3 whose entry 1 is
// null, slot 0 is filled, slot 1 empty and slot 3 locked.
void LoadoutSlotDisplay::UpdateDisplay() {
    const bool isFilled = !IsEmpty();
    locked->SetActive(!IsUnlocked());
    empty->SetActive(IsUnlocked() && !isFilled);
    unlocked->SetActive(isFilled);
    for (const auto& companion : GetNode().FindAll<LoadoutSlotDisplayable>()) {
        if (isFilled) {
            // For companions "unlocked" means filled. A slot that is bought but holds nothing gets
            // OnDisplayEmpty instead.
            companion->OnDisplayUnlocked();
        } else {
            IsUnlocked() ? companion->OnDisplayEmpty() : companion->OnDisplayLocked();
        }
    }
    if (isFilled) {
        // The slot's own hook reads its content without a null check, so it may run only for a
        // filled slot.
        OnDisplayUnlocked();
    }
}

// Returns null when the row has no slot that is both unlocked and empty. This slot is itself the
// first candidate.
Ref<LoadoutSlotDisplay> LoadoutSlotDisplay::GetNextEmptyLoadoutDisplay() const {
    auto row = GetNode().Parent()->FindAllBelow<LoadoutSlotDisplay>(Include::Inactive);
    // Turns the row so that it begins with this slot and wraps around: from C in A B C D, the
    // search order becomes C D A B.
    std::rotate(row.begin(), std::find(row.begin(), row.end(), this), row.end());
    const auto found =
        std::ranges::find_if(row, [](const auto& slot) { return slot->IsUnlocked() && slot->IsEmpty(); });
    return found != row.end() ? *found : nullptr;
}

// The manager is called before the redraw, since the redraw reads the loadout again. Only this
// slot is redrawn.
void LoadoutSlotDisplay::SetContent(const InventoryItemDisplay& cell) {
    if (IsUnlocked()) {
        OnSetContent(cell);
        UpdateDisplay();
    }
}

// When the purchase is refused, nothing is played or redrawn. A loadout must have been displayed
// before, and a LoadoutDisplay must sit above this slot, as both are used without a check.
void LoadoutSlotDisplay::Unlock(Mercantile::CurrencyAmount price) {
    if (OnUnlock(price)) {
        purchaseNoise.Play();
        // All of them, since the next slot is now for sale.
        Core::GetComponentInParents<LoadoutDisplay>(*this)->DisplayLoadout(*loadout);
    }
}

ULVARO_REGISTER(StoneLoadoutSlotDisplay);

void StoneLoadoutSlotDisplay::Describe(Engine::TypeBuilder<StoneLoadoutSlotDisplay>& type) {
    type.Base<LoadoutSlotDisplay>()
        .Field("stoneLoadoutSlotIndex", &StoneLoadoutSlotDisplay::stoneLoadoutSlotIndex)
        .Field("stoneIcon", &StoneLoadoutSlotDisplay::stoneIcon);
}

// A locked or empty slot has null content, so it can match only a cell whose ball is null as well.
bool StoneLoadoutSlotDisplay::HasContent(const InventoryItemDisplay& cell) const {
    return InventoryItemDisplay::ContentOf<Ball>(cell.GetItem()) == Content();
}

// Call it only for a filled slot. The reference points into the ball and is valid only as long as
// that is.
const std::string& StoneLoadoutSlotDisplay::GetItemName() const {
    return Content()->stoneName;
}

// The list holds one entry for each unlocked slot, null where the slot is empty. With 2 entries,
// slots 0 and 1 are unlocked, slot 2 is the next to buy and slot 3 is not for sale yet. Without a
// loadout the count is 0, so that all slots read as locked.
int StoneLoadoutSlotDisplay::SlotCount() const {
    return loadout != nullptr ? static_cast<int>(loadout->balls.size()) : 0;
}

void StoneLoadoutSlotDisplay::OnSetContent(const InventoryItemDisplay& cell) {
    InventoryManager::Instance()->AddToSlot(InventoryItemDisplay::ContentOf<Ball>(cell.GetItem()), Index());
}

bool StoneLoadoutSlotDisplay::OnUnlock(Mercantile::CurrencyAmount price) {
    return InventoryManager::Instance()->UnlockStoneLoadoutSlot(price, Index());
}

void StoneLoadoutSlotDisplay::OnDisplayUnlocked() {
    stoneIcon->sprite = Content()->icon;
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), Content()->colors, Include::Inactive);
}

// The one test guards both the pointer and the index, because a missing loadout gives a count of
// 0. Null means locked or empty, and IsUnlocked tells the two apart.
Ref<Ball> StoneLoadoutSlotDisplay::Content() const {
    return IsUnlocked() ? loadout->balls[Index()] : nullptr;
}

ULVARO_REGISTER(PowerupsLoadoutSlotDisplay);

void PowerupsLoadoutSlotDisplay::Describe(Engine::TypeBuilder<PowerupsLoadoutSlotDisplay>& type) {
    type.Base<LoadoutSlotDisplay>()
        .Field("powerupsLoadoutSlotIndex", &PowerupsLoadoutSlotDisplay::powerupsLoadoutSlotIndex)
        .Field("powerupIcon", &PowerupsLoadoutSlotDisplay::powerupIcon)
        .Field("powerupAmount", &PowerupsLoadoutSlotDisplay::powerupAmount);
}

bool PowerupsLoadoutSlotDisplay::HasContent(const InventoryItemDisplay& cell) const {
    return InventoryItemDisplay::ContentOf<Powerup>(cell.GetItem()) == Content();
}

const std::string& PowerupsLoadoutSlotDisplay::GetItemName() const {
    return Content()->powerupName;
}

// As for stones, the size of the list is the number of unlocked slots, and 0 before a loadout is
// displayed.
int PowerupsLoadoutSlotDisplay::SlotCount() const {
    return loadout != nullptr ? static_cast<int>(loadout->powerups.size()) : 0;
}

void PowerupsLoadoutSlotDisplay::OnSetContent(const InventoryItemDisplay& cell) {
    InventoryManager::Instance()->AddToSlot(InventoryItemDisplay::ContentOf<Powerup>(cell.GetItem()), Index());
}

bool PowerupsLoadoutSlotDisplay::OnUnlock(Mercantile::CurrencyAmount price) {
    return InventoryManager::Instance()->UnlockPowerupLoadoutSlot(price, Index());
}

// The amount is the local player's, whichever loadout is on display.
void PowerupsLoadoutSlotDisplay::OnDisplayUnlocked() {
    powerupIcon->sprite = Content()->image;
    if (powerupAmount) {
        powerupAmount->SetText("x" + Core::Comma(CharacterManager::Player().GetPowerupAmount(Content())));
    }
    Tamsel::ColorProfileAssign::AssignAllComponents(GetNode(), Content()->colors, Include::Inactive);
}

// Null for a locked slot as well as for an unlocked one that holds nothing.
Ref<Powerup> PowerupsLoadoutSlotDisplay::Content() const {
    return IsUnlocked() ? loadout->powerups[Index()] : nullptr;
}

ULVARO_REGISTER(LoadoutDisplay);

void LoadoutDisplay::Describe(Engine::TypeBuilder<LoadoutDisplay>& type) {
    type.Field("showsPlayer", &LoadoutDisplay::showsPlayer);
}

// Includes inactive slots, so that one which is hidden now already has its loadout when it
// appears.
void LoadoutDisplay::DisplayLoadout(const Loadout& loadout) const {
    for (const auto& slot : GetNode().FindAllBelow<LoadoutSlotDisplay>(Include::Inactive)) {
        slot->DisplayFromLoadout(loadout);
    }
}

// Runs again on each enabling, which picks up changes made in the meantime. Without showsPlayer
// the slots wait for a call to DisplayLoadout.
void LoadoutDisplay::WhenEnabled() {
    if (showsPlayer) {
        DisplayLoadout(CharacterManager::Player().GetLoadout());
    }
}
