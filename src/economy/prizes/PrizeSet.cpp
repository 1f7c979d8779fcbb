/*
 * Looks up prizes in content tables by rarity, by campaign level and by point rank. The level
 * table is sorted on loading, and its lookup is a binary search that relies on that order; the
 * rank table is scanned from the front. Lists are returned by reference into the asset, so a
 * caller that wants to add to one must copy it first.
 */
#include "economy/prizes/PrizeSet.h"

#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "game/campaign/ChallengeManager.h"

ULVARO_REGISTER(PrizeSet);

void PrizeSet::Describe(Engine::TypeBuilder<PrizeSet>& type) {
    type.Field("legendary", &PrizeSet::legendary).Field("rare", &PrizeSet::rare).Field("unusual", &PrizeSet::unusual);
}

const Prize::List& PrizeSet::GetPrizesOfRarity(EnumeratedRarity rarity) const {
    switch (rarity) {
        case EnumeratedRarity::Legendary: return legendary;
        case EnumeratedRarity::Rare: return rare;
        case EnumeratedRarity::Unusual: return unusual;
    }
    // Reached just for a value outside the three enumerators.
    throw std::invalid_argument("Unexpected rarity requested.");
}

std::shared_ptr<Prize> PrizeSet::GetPrize(EnumeratedRarity rarity) const {
    return Core::ChooseOne(GetPrizesOfRarity(rarity));
}

PrizeSet::EnumeratedRarity PrizeSet::GetRarity(const std::shared_ptr<Prize>& prize) const {
    // Compares the pointers, not the contents, so an equal prize that was built elsewhere counts
    // as Unusual.
    if (std::ranges::count(legendary, prize) > 0) {
        return EnumeratedRarity::Legendary;
    }
    return std::ranges::count(rare, prize) > 0 ? EnumeratedRarity::Rare : EnumeratedRarity::Unusual;
}

ULVARO_REGISTER(PrizeSetProvider);

void PrizeSetProvider::PrizeSetRange::Describe(Engine::TypeBuilder<PrizeSetRange>& type) {
    type.Field("startLevel", &PrizeSetRange::startLevel).Field("prizeSet", &PrizeSetRange::prizeSet);
}

void PrizeSetProvider::Describe(Engine::TypeBuilder<PrizeSetProvider>& type) {
    type.Field("prizeSets", &PrizeSetProvider::prizeSets);
}

void PrizeSetProvider::WhenLoaded() {
    // GetPrizeSetFor needs ascending start levels. The sort is stable, so of two ranges with the
    // same start the one written later wins the lookup.
    std::ranges::stable_sort(prizeSets, {}, &PrizeSetRange::startLevel);
}

PrizeSet& PrizeSetProvider::GetPrizeSetFor(int level) const {
    // Finds the first range that starts after the level, and the one before it applies. With
    // starts of 1, 10 and 20, level 15 finds 20 and steps back to 10, and level 10 also gets 10.
    // Level 0 finds the first range, with nothing before it, and throws; so does an empty table.
    const auto later = std::ranges::upper_bound(prizeSets, level, {}, &PrizeSetRange::startLevel);
    if (later == prizeSets.begin()) {
        throw std::out_of_range("Unknown prize set range provided");
    }
    return *std::prev(later)->prizeSet;
}

PrizeSet& PrizeSetProvider::GetPlayersPrizeSet() const {
    // The campaign's own level: the profile's challenge index is never raised.
    return GetPrizeSetFor(ChallengeManager::Instance()->CurrentChallengerLevel());
}

ULVARO_REGISTER(RankPrizeSet);

void RankPrizeSet::RankPrizes::Describe(Engine::TypeBuilder<RankPrizes>& type) {
    type.Field("rank", &RankPrizes::rank).Field("prizes", &RankPrizes::prizes);
}

void RankPrizeSet::Describe(Engine::TypeBuilder<RankPrizeSet>& type) {
    type.Field("rankPrizes", &RankPrizeSet::rankPrizes);
}

const Prize::List& RankPrizeSet::GetPrizes(Rank rank) const {
    // The first entry for a rank wins. A rank listed without prizes returns an empty list and does
    // not throw.
    const auto entry = std::ranges::find(rankPrizes, rank, &RankPrizes::rank);
    if (entry == rankPrizes.end()) {
        throw std::out_of_range(Name() + " has no prizes for that rank");
    }
    return entry->prizes;
}
