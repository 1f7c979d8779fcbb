/*
 * Links a buff to the campaign's prize manager: a multiplier joins its coin affects when the buff
 * starts and leaves them when prizes are claimed or the buff is destroyed.
 */
#include "economy/prizes/CoinBonusBuff.h"

#include "economy/prizes/ChallengePrizeManager.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Scene.h"

ULVARO_REGISTER(CoinBonusBuff);

void CoinBonusBuff::Describe(Engine::TypeBuilder<CoinBonusBuff>& type) {
    type.Base<PlayerBuff>().Field("bonusPercent", &CoinBonusBuff::bonusPercent);
}

void CoinBonusBuff::InitializeBuff() {
    // A `bonusPercent` of 25 becomes a factor of 1.25, and 0 leaves the coins unchanged.
    affect = Affect<float>::Create(1 + bonusPercent / 100, Affect<float>::Multiply);
    prizeManager = Engine::FindInScene<ChallengePrizeManager>();
    prizeManager->coinAffectSet.AddAffect(affect);
    prizeManager->AddPrizesClaimedListener(this);
}

void CoinBonusBuff::Withdraw() {
    if (prizeManager) {
        prizeManager->coinAffectSet.RemoveAffect(affect);
        prizeManager->RemovePrizesClaimedListener(this);
    }
}
