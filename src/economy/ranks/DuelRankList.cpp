/*
 * Keeps the duel tiers in ascending order and answers where a number of points falls among them.
 * Loading sorts and checks the tiers, and the other methods rely on that: a neighbour in `ranks`
 * is the next tier up or down. Inside a tier the direction is reversed, since sub-ranks run from
 * the highest to the lowest, so a step up means a higher index here but a lower one there.
 */
#include "economy/ranks/DuelRankList.h"

#include <algorithm>
#include <stdexcept>

#include "engine/reflection/Reflect.h"
#include "foundation/core/Extrema.h"

ULVARO_REGISTER(DuelRankList);

void DuelRankList::Describe(Engine::TypeBuilder<DuelRankList>& type) {
    type.Field("ranks", &DuelRankList::ranks);
}

void DuelRankList::WhenLoaded() {
    // Empty entries must go first, because the sort and the overlap check both dereference each
    // tier.
    std::erase(ranks, nullptr);
    if (ranks.empty()) {
        throw std::invalid_argument(Name() + " lists no tiers");
    }
    std::ranges::stable_sort(ranks, {}, [](const Engine::Ref<DuelRank>& rank) { return rank->GetMinRank(); });
    for (std::size_t index = 1; index < ranks.size(); ++index) {
        // Neighbours may leave a gap but not touch: after a tier with base values 0 to 200, a
        // minimum of 300 passes and one of 200 is refused.
        if (ranks[index]->GetMinRank() <= ranks[index - 1]->GetMaxRank()) {
            throw std::invalid_argument(Name() + ": " + ranks[index]->Name() + " overlaps " + ranks[index - 1]->Name());
        }
    }
}

Engine::Ref<DuelRank> DuelRankList::GetDuelRank(int value) const {
    return Core::BaseOf(ranks, &DuelRank::GetMinRank, static_cast<float>(value)).item;
}

DuelSubRank DuelRankList::GetDuelSubRank(int value) const {
    const Engine::Ref<DuelRank> duelRank = GetDuelRank(value);
    return duelRank ? DuelSubRank{duelRank, duelRank->GetSubRank(value)} : DuelSubRank::Null;
}

int DuelRankList::GetIndex(const Engine::Ref<DuelRank>& duelRank) const {
    const auto found = std::ranges::find(ranks, duelRank);
    return found == ranks.end() ? -1 : static_cast<int>(found - ranks.begin());
}

Engine::Ref<DuelRank> DuelRankList::GetNextDuelRank(const Engine::Ref<DuelRank>& duelRank) const {
    const int index = GetIndex(duelRank);
    return index >= 0 && index + 1 < static_cast<int>(ranks.size()) ? ranks[index + 1] : nullptr;
}

Engine::Ref<DuelRank> DuelRankList::GetPreviousDuelRank(const Engine::Ref<DuelRank>& duelRank) const {
    const int index = GetIndex(duelRank);
    return index > 0 ? ranks[index - 1] : nullptr;
}

DuelSubRank DuelRankList::GetNextDuelSubRank(const DuelSubRank& duelSubRank) const {
    if (duelSubRank.IsNull()) {
        return DuelSubRank::Null;
    }
    // Index 0 is the tier's highest sub-rank, so only a larger index has a step left inside the
    // tier. From index 0 the walk enters the next tier at `back()`, its lowest.
    if (const int index = duelSubRank.Index(); index > 0) {
        return {duelSubRank.duelRank, duelSubRank.duelRank->subRanks[index - 1]};
    }
    if (const Engine::Ref<DuelRank> next = GetNextDuelRank(duelSubRank.duelRank)) {
        return {next, next->subRanks.back()};
    }
    return DuelSubRank::Null;
}

bool DuelRankList::IsInDuelRank(int rank, const Engine::Ref<DuelRank>& duelRank) const {
    if (!duelRank || duelRank->GetMinRank() > rank) {
        return false;
    }
    const Engine::Ref<DuelRank> next = GetNextDuelRank(duelRank);
    // A tier reaches up to the next one's minimum, not just to its own largest base value. With
    // base values 0 to 200 and a next minimum of 300, a rank of 250 still belongs here and 300
    // does not; the last tier has no upper limit.
    return !next || rank < next->GetMinRank();
}

bool DuelRankList::AreInSameRank(int rank1, int rank2) const {
    // Both the tier and the sub-rank have to match, so two ranks in one tier but in different
    // sub-ranks count as different.
    return GetDuelSubRank(rank1) == GetDuelSubRank(rank2);
}
