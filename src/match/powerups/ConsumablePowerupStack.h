#pragma once

#include "match/board/PowerupStack.h"

/// Serves the games that consume powerups. It draws those of the side's loadout in order, takes one from the local
/// player's inventory for each use, and can refill a used entry while the loadout still has that powerup.
class ConsumablePowerupStack : public PowerupStack {
public:
    static void Describe(Engine::TypeBuilder<ConsumablePowerupStack>& type);

    void UseUpPowerup(Powerup& powerup) override;
    bool IsRechargeable(const Powerup& powerup) const;
    /// Does nothing when the loadout has run out of that entry's powerup.
    void RechargePowerup(int slotIndex);

private:
    bool Serves(GameTag gameTags) const override { return Has(gameTags, GameTag::ConsumePowerup); }
    Powerups GetPowerupTemplatesToDraw() override;
    Engine::Ref<Powerup> GetDefaultPowerupTemplate(int index) const override;

    /// As they were at the draw.
    Powerups equippedPowerups;
};
