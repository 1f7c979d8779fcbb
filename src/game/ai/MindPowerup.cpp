/*
 * Picks the model for a real powerup by testing its class at run time and passes its cost on to
 * the model.
 */
#include "game/ai/MindPowerup.h"

#include "game/powerups/BackOnePowerup.h"
#include "game/powerups/BombPowerup.h"
#include "game/powerups/IncineratePowerup.h"
#include "game/powerups/SwapPowerup.h"
#include "game/powerups/VacuumPowerup.h"

std::unique_ptr<MindPowerup> MindPowerupOf(const Powerup& powerup) {
    const auto is = [&]<class Real>() { return dynamic_cast<const Real*>(&powerup) != nullptr; };
    std::optional<PowerupKind> kind;
    // The first class that fits decides, and a class derived from it fits as well.
    if (is.operator()<SwapPowerup>()) {
        kind = PowerupKind::Swap;
    } else if (is.operator()<BackOnePowerup>()) {
        kind = PowerupKind::BackOne;
    } else if (is.operator()<BombPowerup>()) {
        kind = PowerupKind::Bomb;
    } else if (is.operator()<VacuumPowerup>()) {
        kind = PowerupKind::Vacuum;
    } else if (is.operator()<IncineratePowerup>()) {
        kind = PowerupKind::Incinerate;
    }
    // No kind means that there is no model for this powerup, and the caller must expect nullptr.
    return kind ? MindPowerup::Make(*kind, powerup.cost) : nullptr;
}
