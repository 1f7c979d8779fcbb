#pragma once

#include "foundation/core/Manager.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Mercantile {
class Ware;
}

class Ball;
class Powerup;

/// The one place where the screens change the local player's loadout, buy slots for it and combine shards. What cannot
/// be paid for changes nothing, and is told to the wallet's insufficient-funds listeners.
class InventoryManager : public Manager<InventoryManager> {
public:
    static void Describe(Engine::TypeBuilder<InventoryManager>& type);

    /// An empty reference empties the slot. These throw for a slot that the loadout does not have.
    void AddToSlot(Engine::Ref<Powerup> powerup, int slotIndex);
    void AddToSlot(Engine::Ref<Ball> ball, int slotIndex);
    void RemoveStoneFromSlot(int slotIndex) { AddToSlot(Engine::Ref<Ball>(), slotIndex); }

    /// Each buys one more slot, unless the one asked for exists.
    bool UnlockPowerupLoadoutSlot(Mercantile::CurrencyAmount price, int loadoutSlot);
    bool UnlockStoneLoadoutSlot(Mercantile::CurrencyAmount price, int loadoutSlot);

    /// Trades the whole stack and the price for the stone, unless that is owned. The caller counts the shards.
    bool CombineShards(Mercantile::Ware& stoneShardWare);
};
