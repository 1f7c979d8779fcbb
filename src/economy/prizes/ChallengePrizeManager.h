#pragma once

#include "economy/prizes/PrizeManager.h"
#include "foundation/core/ValueScaler.h"
#include "goods/stars/Ranker.h"

class RankPrizeSet;
struct Challenger;

/// Pays for campaign games: the challenger's own prizes, coins that grow with its level and the point rank, and what
/// every win gives.
class ChallengePrizeManager : public PrizeManager {
public:
    static void Describe(Engine::TypeBuilder<ChallengePrizeManager>& type);

    /// Before any bonus.
    std::shared_ptr<Prize> GetCoinPrize(const Challenger& challenger, Rank rank) const;

    void OnGameModeStart(GameMode& gameMode) override;

private:
    GameTag Tags() const override { return GameTag::Challenge; }
    Prize::List GetPrizes(const GameResults& gameResults) override;
    /// As plain copies: a unique prize is claimed by the time it is shown, and a display would leave it out.
    Prize::List OnGetClaimedPrizes(Prize::List prizes) const override { return Prize::GetNonUniqueCopies(prizes); }

    /// Throws when the list has no coins.
    Mercantile::CurrencyAmount& CoinsOf(const Prize::List& prizes) const;

    Engine::Ref<RankPrizeSet> rankPrizeSet;
    Core::MathValueScaler rankPercentCoinPrizePerChallengerLevel;
    Engine::Ref<Mercantile::Currency> coinCurrency;
    Prize::List commonWinPrizes;

    /// By game id, as they stood when the game began; only the game under way's.
    std::map<std::string, Prize::List> dueChallengerPrizes;
};
