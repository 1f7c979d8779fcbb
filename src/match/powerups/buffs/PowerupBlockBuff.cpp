/*
 * Listens to the draws of the next player's stack and, after each, goes through its entries to
 * spoil those made from the blocked template.
 */
#include "match/powerups/buffs/PowerupBlockBuff.h"

#include "engine/reflection/Reflect.h"

using Engine::Ref;

ULVARO_REGISTER(PowerupBlockBuff);

void PowerupBlockBuff::Describe(Engine::TypeBuilder<PowerupBlockBuff>& type) {
    type.Base<PlayerBuff>().Field("blockedPowerup", &PowerupBlockBuff::blockedPowerup);
}

void PowerupBlockBuff::InitializeBuff() {
    targetPowerupStack = buffedPlayer->GetNextPlayer()->powerupStack;
    targetPowerupStack->AddDrawListener(this);
}

void PowerupBlockBuff::OnDraw(const PowerupStack::Powerups& /*templates*/) {
    for (const Ref<Powerup>& powerup : targetPowerupStack->powerups) {
        // Entries may be empty, and a drawn powerup is matched by the template it came from, not
        // by its own identity.
        if (powerup && powerup->templateObject == blockedPowerup) {
            BlockPowerup(*powerup);
        }
    }
}

void PowerupBlockBuff::BlockPowerup(Powerup& powerup) const {
    using IconAffect = Affect<Ref<Engine::Sprite>>;
    powerup.powerupIconAffectSet.AddAffect(IconAffect::Create(icon, IconAffect::Override));
    // With this off, a consumable stack refuses to recharge the entry even while the loadout still
    // has the powerup.
    powerup.rechargable = false;
    powerup.available = false;
}
