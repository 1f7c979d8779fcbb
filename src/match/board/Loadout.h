#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Mercantile {
class MultiWareInventory;
}

class Ball;
class Powerup;

/// What a player takes into a game: a row of stone slots and a row of powerup slots. Each holds a template, or nothing.
struct Loadout {
    struct LoadoutProvider {
        virtual ~LoadoutProvider() = default;
        virtual Loadout& GetLoadout() = 0;
    };

    /// Holds the stacks that count the powerups.
    struct PowerupSource {
        virtual ~PowerupSource() = default;
        virtual Mercantile::MultiWareInventory& MultiWareInventory() = 0;
    };

    static void Describe(Engine::TypeBuilder<Loadout>& type);

    std::vector<Engine::Ref<Ball>> NonNullBalls() const;
    std::vector<Engine::Ref<Powerup>> NonNullPowerups() const;
    /// In a slot, or in a stack that is not used up.
    bool HasPowerup(Engine::Ref<Powerup> powerup) const;
    /// Takes one from its stack. When that leaves none, the first slot that holds it is emptied.
    void ConsumePowerup(Engine::Ref<Powerup> powerup);

    std::vector<Engine::Ref<Ball>> balls{nullptr};
    std::vector<Engine::Ref<Powerup>> powerups{nullptr};
    /// Only the local player's loadout has one; without it there are no stacks.
    Engine::Ref<PowerupSource> powerupSource;
};
