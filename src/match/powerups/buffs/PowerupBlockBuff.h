#pragma once

#include "match/board/PlayerBuff.h"
#include "match/board/PowerupStack.h"

/// Spoils every powerup of one kind that the opponent draws: it shows the buff's icon, and can be neither used nor
/// recharged.
class PowerupBlockBuff : public PlayerBuff, public PowerupStack::DrawListener {
public:
    static void Describe(Engine::TypeBuilder<PowerupBlockBuff>& type);

    void BlockPowerup(Powerup& powerup) const;

private:
    void InitializeBuff() override;
    void OnDraw(const PowerupStack::Powerups& templates) override;

    Engine::Ref<Powerup> blockedPowerup;
    Engine::Ref<PowerupStack> targetPowerupStack;
};
