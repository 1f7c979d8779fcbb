#pragma once

#include "economy/prizes/PrizeManager.h"
#include "economy/ranks/DuelRankManager.h"

/// Pays the rank-up prizes of the sub-ranks that a ranked win reaches, once the server holds the new rank, and only
/// once for each game.
class DuelRankPrizeManager : public PrizeManager, public DuelRankManager::RankRedeemedListener {
public:
    static void Describe(Engine::TypeBuilder<DuelRankPrizeManager>& type);

    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnRankRedeemed() override;

    /// The rank-up prizes of a rise between two ranks, lowest sub-rank first, without unique ones already claimed.
    Prize::List GetRisePrizes(int fromRank, int toRank) const;

protected:
    void WhenStarted() override;

private:
    GameTag Tags() const override { return GameTag::Ranked; }
    Prize::List GetPrizes(const GameResults& gameResults) override;
    Prize::List OnGetClaimedPrizes(Prize::List prizes) const override { return Prize::GetNonUniqueCopies(prizes); }
};
