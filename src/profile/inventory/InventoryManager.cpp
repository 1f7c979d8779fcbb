/*
 * Applies loadout and shard changes directly to the local player's profile. Purchases check first
 * whether there is anything to buy, then spend, and change the profile only once the wallet
 * reports success.
 */
#include "profile/inventory/InventoryManager.h"

#include "economy/EconomicManager.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "profile/inventory/StoneShard.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

namespace {

template <class Slots>
bool UnlockSlot(Slots& slots, Mercantile::CurrencyAmount price, int slot) {
    // The order matters: an existing slot ends the condition before any currency is spent. The new
    // slot goes at the end, whatever index was asked for: with slots 0 and 1 present, a request
    // for slot 2 adds exactly that one.
    if (Core::CanHaveIndex(slots, slot) || !EconomicManager::GameWallet().SpendCurrency(price).successful) {
        return false;
    }
    slots.emplace_back();
    return true;
}

}  // namespace

ULVARO_REGISTER(InventoryManager);

void InventoryManager::Describe(Engine::TypeBuilder<InventoryManager>& type) {
    type.Base<ManagerBase>();
}

void InventoryManager::AddToSlot(Engine::Ref<Powerup> powerup, int slotIndex) {
    CharacterManager::Player().GetLoadout().powerups.at(slotIndex) = powerup;
}

void InventoryManager::AddToSlot(Engine::Ref<Ball> ball, int slotIndex) {
    CharacterManager::Player().GetLoadout().balls.at(slotIndex) = ball;
}

bool InventoryManager::UnlockPowerupLoadoutSlot(Mercantile::CurrencyAmount price, int loadoutSlot) {
    return UnlockSlot(CharacterManager::Player().GetLoadout().powerups, price, loadoutSlot);
}

bool InventoryManager::UnlockStoneLoadoutSlot(Mercantile::CurrencyAmount price, int loadoutSlot) {
    return UnlockSlot(CharacterManager::Player().GetLoadout().balls, price, loadoutSlot);
}

bool InventoryManager::CombineShards(Mercantile::Ware& stoneShardWare) {
    // The ware must have StoneShard content, as the result is dereferenced unchecked.
    const StoneShard& shard = *stoneShardWare.GetContent<StoneShard>();
    PlayerProfile& player = CharacterManager::Player();
    // Ownership is tested before the payment, so a player who has the stone is not charged.
    if (player.inventory.HasWare(shard.ballWare) ||
        !EconomicManager::GameWallet().SpendCurrency(shard.combinePrice).successful) {
        return false;
    }
    player.AddWare(*shard.ballWare);
    // The amount of 0 merely serves to name the ware; the call removes the stack whatever its
    // size.
    player.multiWareInventory.RemoveMultiWareOfAnyAmount(stoneShardWare.OfAmount(0));
    return true;
}
