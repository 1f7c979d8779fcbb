#pragma once

#include "economy/ranks/DuelRank.h"

/// Every duel tier, from the lowest up: where a number of rank points stands, and what lies above it.
class DuelRankList : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<DuelRankList>& type);

    /// The tier with the greatest minimum not above `value`; the last when every one is above it.
    Engine::Ref<DuelRank> GetDuelRank(int value) const;
    DuelSubRank GetDuelSubRank(int value) const;
    /// None past either end.
    Engine::Ref<DuelRank> GetNextDuelRank(const Engine::Ref<DuelRank>& duelRank) const;
    Engine::Ref<DuelRank> GetPreviousDuelRank(const Engine::Ref<DuelRank>& duelRank) const;
    /// One step up: the sub-rank above in the same tier, or the lowest of the next tier; `Null` at the top.
    DuelSubRank GetNextDuelSubRank(const DuelSubRank& duelSubRank) const;
    bool IsInDuelRank(int rank, const Engine::Ref<DuelRank>& duelRank) const;
    bool AreInSameRank(int rank1, int rank2) const;
    /// Its place in the list, or -1.
    int GetIndex(const Engine::Ref<DuelRank>& duelRank) const;

    std::vector<Engine::Ref<DuelRank>> ranks;

private:
    void WhenLoaded() override;
};
