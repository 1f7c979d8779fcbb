/*
 * Answers whether something in the player's record deserves a badge, and keeps that answer fresh.
 * The creation hooks hand the closure from Refresher to the player's inventories or discovery
 * events. When one of them fires, or the component is enabled, the closure passes the component to
 * its discoverable as the provider to ask.
 */
#include "economy/badges/Discoverers.h"

#include "engine/reflection/Reflect.h"
#include "goods/wallet/Stock.h"
#include "match/board/Powerup.h"
#include "profile/inventory/StoneShard.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"

void Discoverer::Describe(Engine::TypeBuilder<Discoverer>& type) {
    type.Field("discoverable", &Discoverer::discoverable);
}

std::function<void()> Discoverer::Refresher() {
    // Holds a bare pointer to the component, so whoever keeps the closure has to drop it with the
    // component; that is why the subscriptions name *this beside it.
    return [this] { discoverable.UpdateDiscovery(*this); };
}

ULVARO_REGISTER(CustomizationDiscoverer);

void CustomizationDiscoverer::Describe(Engine::TypeBuilder<CustomizationDiscoverer>& type) {
    type.Base<Discoverer>().Field("wareStock", &CustomizationDiscoverer::wareStock);
}

bool CustomizationDiscoverer::HasUndiscovered() const {
    const Mercantile::WareInventory& unseen = CharacterManager::Player().undiscoveredInventory;
    // The stock is optional. Without one, a single unseen avatar part is enough; with one, its own
    // filter over the same unseen wares decides.
    return !(wareStock ? wareStock->GetStockableWares(unseen) : unseen.GetWares<Lum::AvatarComponent>()).empty();
}

void CustomizationDiscoverer::WhenCreated() {
    // This must be the inventory that HasUndiscovered reads, or the badge would go stale until the
    // next enabling.
    CharacterManager::Player().undiscoveredInventory.inventoryUpdated.Add(*this, Refresher());
}

ULVARO_REGISTER(UndiscoveredHouser);

void UndiscoveredHouser::Describe(Engine::TypeBuilder<UndiscoveredHouser>& type) {
    type.Base<Discoverer>();
}

void UndiscoveredHouser::WhenCreated() {
    // HasUndiscovered is a constant false here, so a refresh cannot light this badge, whatever was
    // discovered.
    CharacterManager::Player().AddDiscoveryListener(*this, Refresher());
}

ULVARO_REGISTER(InventoryDiscoverer);

void InventoryDiscoverer::Describe(Engine::TypeBuilder<InventoryDiscoverer>& type) {
    type.Base<Discoverer>();
}

bool InventoryDiscoverer::HasUndiscovered() const {
    // Reads the shards that are owned, not the unseen ones, so looking at a shard does not put the
    // badge out. The search stops at the first that can combine, and an empty inventory gives
    // false.
    return std::ranges::any_of(CharacterManager::Player().multiWareInventory.GetMultiWaresWithContent<StoneShard>(),
                               &StoneShard::CanCombine);
}

void InventoryDiscoverer::WhenCreated() {
    CharacterManager::Player().multiWareInventory.inventoryUpdated.Add(*this, Refresher());
}

ULVARO_REGISTER(PowerupDiscoverer);

void PowerupDiscoverer::Describe(Engine::TypeBuilder<PowerupDiscoverer>& type) {
    type.Base<Discoverer>();
}

bool PowerupDiscoverer::HasUndiscovered() const {
    return static_cast<bool>(CharacterManager::Player().undiscoveredMultiWareInventory.GetWareWithContent<Powerup>());
}

void PowerupDiscoverer::WhenCreated() {
    CharacterManager::Player().undiscoveredMultiWareInventory.inventoryUpdated.Add(*this, Refresher());
}
