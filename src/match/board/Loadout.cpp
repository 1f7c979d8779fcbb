/*
 * Answers what a player carries and uses up powerups, keeping the slots in step with the stacks
 * that count them.
 */
#include "match/board/Loadout.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "goods/wallet/MultiWareInventory.h"
#include "match/board/Ball.h"
#include "match/board/Powerup.h"

void Loadout::Describe(Engine::TypeBuilder<Loadout>& type) {
    type.Field("balls", &Loadout::balls).Field("powerups", &Loadout::powerups);
}

std::vector<Engine::Ref<Ball>> Loadout::NonNullBalls() const {
    return U::Exclude(balls, {nullptr});
}

std::vector<Engine::Ref<Powerup>> Loadout::NonNullPowerups() const {
    return U::Exclude(powerups, {nullptr});
}

bool Loadout::HasPowerup(Engine::Ref<Powerup> powerup) const {
    // Slots are asked first; without a source only they count.
    return powerup &&
           (Core::Contains(powerups, powerup) ||
            (powerupSource && powerupSource->MultiWareInventory().GetMultiWareWithContent(powerup).amount > 0));
}

void Loadout::ConsumePowerup(Engine::Ref<Powerup> powerup) {
    if (!powerup || !powerupSource) {
        return;
    }
    Mercantile::MultiWareInventory& stacks = powerupSource->MultiWareInventory();
    const int index = stacks.GetMultiWareIndexWithContent(powerup);
    if (index < 0) {
        return;
    }
    Mercantile::MultiWare& stack = stacks.multiItems[index];
    // An amount of 3 becomes 2, and 0 stays 0. `stack` is a reference, so this changes the
    // inventory itself.
    stack = stack.ware->OfAmount(std::max(stack.amount - 1, 0));
    if (const int slot = Core::IndexOf(powerups, powerup); slot >= 0 && stack.amount == 0) {
        // The slot is emptied, not erased, so the others keep their places.
        powerups[slot] = nullptr;
    }
}
