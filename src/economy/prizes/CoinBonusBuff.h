#pragma once

#include "economy/prizes/PrizeManager.h"
#include "match/board/PlayerBuff.h"

/// Raises the coins that the campaign pays, until prizes are claimed or the buff ends with its game.
class CoinBonusBuff : public PlayerBuff, public PrizeManager::PrizesClaimedListener {
public:
    static void Describe(Engine::TypeBuilder<CoinBonusBuff>& type);

private:
    void InitializeBuff() override;
    void OnPrizesClaimed(const Prize::List& /*claimedPrizes*/) override { Withdraw(); }
    void WhenDestroyed() override { Withdraw(); }
    void Withdraw();

    float bonusPercent = 0;
    Affect<float>::Handle affect;
    Engine::Ref<PrizeManager> prizeManager;
};
