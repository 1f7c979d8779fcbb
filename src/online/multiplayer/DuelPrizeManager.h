#pragma once

#include <vector>

#include "economy/prizes/PrizeManager.h"

class RankPrizeSet;

namespace Mercantile {
class Currency;
}

/// Pays for online duels: the prizes of the winner's point rank, with currencies scaled by both players' duel ranks,
/// and what every win gives.
class DuelPrizeManager : public PrizeManager {
public:
    struct DuelPrizeCurrencyScaler {
        static void Describe(Engine::TypeBuilder<DuelPrizeCurrencyScaler>& type);

        Engine::Ref<Mercantile::Currency> currency;
        float duelRankDifferenceMultiplier = 0;
        float duelRankMultiplier = 0;
    };

    static void Describe(Engine::TypeBuilder<DuelPrizeManager>& type);

    /// A list whose currency prizes of `scaler`'s currency are replaced, at its end, by one scaled by the player's rank
    /// and the opponent's. A scaled amount below nothing pays nothing.
    static Prize::List Scale(const Prize::List& prizes, const DuelPrizeCurrencyScaler& scaler, float rank,
                             float opponentRank);

private:
    GameTag Tags() const override { return GameTag::Multiplayer; }
    Prize::List GetPrizes(const GameResults& gameResults) override;

    Engine::Ref<RankPrizeSet> rankPrizes;
    std::vector<DuelPrizeCurrencyScaler> duelPrizeCurrencyScalers;
    Prize::List commonWinPrizes;
};
