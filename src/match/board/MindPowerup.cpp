/*
 * Builds the rules model of a powerup aimed at a slot, at that powerup's cost; other powerups, and
 * those reporting no kind, give null.
 */
#include "match/board/MindPowerup.h"

#include "match/board/SlotPowerup.h"

std::unique_ptr<MindPowerup> MindPowerupOf(const Powerup& powerup) {
    const auto* const aimed = dynamic_cast<const SlotPowerup*>(&powerup);
    const std::optional<PowerupKind> kind = aimed != nullptr ? aimed->Kind() : std::nullopt;
    return kind ? MindPowerup::Make(*kind, powerup.cost) : nullptr;
}
