/*
 * Decides whether buttons are locked by holding the live player profile against a threshold, the
 * default inventory or a remembered flag. The threshold locks also supply the number for their
 * note. The ownership locks name an inventory through Watched, and a change to it runs
 * UpdateDisplay again; the level lock is refreshed through OnLevelUp instead.
 */
#include "economy/badges/Lockers.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"
#include "profile/avatars/AvatarComponentPurchasable.h"
#include "profile/inventory/StoneShard.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

ULVARO_REGISTER(LevelLockButtonDisplay);

void LevelLockButtonDisplay::Describe(Engine::TypeBuilder<LevelLockButtonDisplay>& type) {
    type.Base<LockerDisplay>().Field("minLevel", &LevelLockButtonDisplay::minLevel);
}

bool LevelLockButtonDisplay::OnShouldLock() {
    return CharacterManager::Player().challengerProgressV2.GetCurrentChallenger()->level < minLevel;
}

std::string LevelLockButtonDisplay::NoteArgument() const {
    // Tied to the strict comparison in OnShouldLock, so the two must change together. With a
    // minLevel of 10, level 9 is still locked and level 10 is open, and the note says 9.
    return Core::Comma(minLevel - 1);
}

ULVARO_REGISTER(VictoryLockerButtonDisplay);

void VictoryLockerButtonDisplay::Describe(Engine::TypeBuilder<VictoryLockerButtonDisplay>& type) {
    type.Base<LockerDisplay>().Field("minVictories", &VictoryLockerButtonDisplay::minVictories);
}

bool VictoryLockerButtonDisplay::OnShouldLock() {
    // With a minimum of 3, two wins stay locked and the third opens. The note therefore gives the
    // minimum itself, not one less as for levels.
    return CharacterManager::Player().multiplayerStats.wins < minVictories;
}

std::string VictoryLockerButtonDisplay::NoteArgument() const {
    return Core::Comma(minVictories);
}

void OwnershipLockerDisplay::WhenStarted() {
    // Watched is asked just once, here, so it must return an inventory that stays the player's for
    // as long as the subscription lasts.
    Watched().inventoryUpdated.Add(*this, [this] { UpdateDisplay(); });
}

ULVARO_REGISTER(CustomizationLockerDisplay);

void CustomizationLockerDisplay::Describe(Engine::TypeBuilder<CustomizationLockerDisplay>& type) {
    type.Base<LockerDisplay>();
}

Mercantile::Inventory& CustomizationLockerDisplay::Watched() const {
    return CharacterManager::Player().inventory;
}

bool CustomizationLockerDisplay::OnShouldLock() {
    // Only the counts are compared, not which parts they are. With 12 default parts, owning 12
    // stays locked and a 13th opens.
    return CharacterManager::Player().inventory.GetWares<AvatarComponentPurchasable>().size() <=
           PlayerProfile::DefaultInventory().GetWares<AvatarComponentPurchasable>().size();
}

ULVARO_REGISTER(StonesLockerDisplay);

void StonesLockerDisplay::Describe(Engine::TypeBuilder<StonesLockerDisplay>& type) {
    type.Base<LockerDisplay>();
}

Mercantile::Inventory& StonesLockerDisplay::Watched() const {
    return CharacterManager::Player().inventory;
}

bool StonesLockerDisplay::OnShouldLock() {
    // The predicate looks for one ware that is a ball and not a default; other goods are passed
    // over. If none is found, as in an empty inventory, the lock stays.
    return !CharacterManager::Player().inventory.HasWare([](Mercantile::Ware& ware) {
        return ware.HasContent<Ball>() && !PlayerProfile::DefaultInventory().HasWare(ware);
    });
}

ULVARO_REGISTER(StoneShardsLockerDisplay);

void StoneShardsLockerDisplay::Describe(Engine::TypeBuilder<StoneShardsLockerDisplay>& type) {
    type.Base<LockerDisplay>();
}

Mercantile::Inventory& StoneShardsLockerDisplay::Watched() const {
    return CharacterManager::Player().multiWareInventory;
}

bool StoneShardsLockerDisplay::OnShouldLock() {
    PlayerProfile& player = CharacterManager::Player();
    // This question also writes to the profile. The flag is only ever raised here, so the lock
    // stays open after the last shard is gone. It must be updated before the return, or the first
    // shard would not count until the next look.
    player.shardsUnlocked |= !player.multiWareInventory.GetMultiWaresWithContent<StoneShard>().empty();
    return !player.shardsUnlocked;
}

ULVARO_REGISTER(InventoryLockerDisplay);

void InventoryLockerDisplay::Describe(Engine::TypeBuilder<InventoryLockerDisplay>& type) {
    type.Base<LockerDisplay>();
}

Mercantile::Inventory& InventoryLockerDisplay::Watched() const {
    return CharacterManager::Player().multiWareInventory;
}

bool InventoryLockerDisplay::OnShouldLock() {
    // Asks only whether there is a stack, not how many powerups are left in it.
    return CharacterManager::Player().multiWareInventory.GetMultiWaresWithContent<Powerup>().empty();
}
