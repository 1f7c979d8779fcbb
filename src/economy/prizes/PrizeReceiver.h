#pragma once

#include "economy/prizes/UniquePrizeClaimer.h"
#include "engine/base/Ref.h"

namespace Mercantile {
class Ware;
struct MultiWare;
}  // namespace Mercantile

class Powerup;

/// The local player as the prizes see it: what a prize grants goes to it, and what it owns decides what is new. The
/// player's manager provides it.
struct PrizeReceiver : UniquePrizeClaimer {
    virtual void UnlockPowerup(Powerup& powerup) = 0;
    virtual void AddWare(Mercantile::Ware& ware) = 0;
    virtual void AddMultiWare(const Mercantile::MultiWare& multiWare) = 0;
    virtual bool HasWare(Engine::Ref<Mercantile::Ware> ware) const = 0;
    virtual bool HasMultiWare(const Mercantile::MultiWare& multiWare) const = 0;
    /// A powerup that a lesson has already handed out.
    virtual bool WasTutored(Engine::Ref<Powerup> powerup) const = 0;
};
