#pragma once

#include "economy/prizes/Prize.h"
#include "goods/stars/Ranker.h"

/// Prizes in three rarities.
class PrizeSet : public Engine::Asset {
public:
    using EnumeratedRarity = ChancePrize::EnumeratedRarity;

    static void Describe(Engine::TypeBuilder<PrizeSet>& type);

    const Prize::List& GetPrizesOfRarity(EnumeratedRarity rarity) const;
    /// Any one of that rarity. Throws when there is none.
    std::shared_ptr<Prize> GetPrize(EnumeratedRarity rarity) const;
    /// The rarest that lists it, and otherwise the commonest.
    EnumeratedRarity GetRarity(const std::shared_ptr<Prize>& prize) const;

private:
    Prize::List legendary;
    Prize::List rare;
    Prize::List unusual;
};

/// Prize sets by campaign level.
class PrizeSetProvider : public Engine::Asset {
public:
    struct PrizeSetRange {
        static void Describe(Engine::TypeBuilder<PrizeSetRange>& type);

        int startLevel = 0;
        Engine::Ref<PrizeSet> prizeSet;
    };

    static void Describe(Engine::TypeBuilder<PrizeSetProvider>& type);

    /// Throws for a level before the first range.
    PrizeSet& GetPrizeSetFor(int level) const;
    PrizeSet& GetPlayersPrizeSet() const;

private:
    void WhenLoaded() override;

    std::vector<PrizeSetRange> prizeSets;
};

/// What a win pays, by its point rank.
class RankPrizeSet : public Engine::Asset {
public:
    struct RankPrizes {
        static void Describe(Engine::TypeBuilder<RankPrizes>& type);

        Rank rank = Rank::None;
        Prize::List prizes;
    };

    static void Describe(Engine::TypeBuilder<RankPrizeSet>& type);

    /// Throws for a rank that is not listed.
    const Prize::List& GetPrizes(Rank rank) const;

private:
    std::vector<RankPrizes> rankPrizes;
};
