/*
 * Checks a duel rank's sub-ranks on loading, finds them by value or position, and puts together
 * the prizes that they pay. The list runs from the highest base value down, and the prize rules
 * lean on that: the last sub-rank is the lowest, the one by which a climbing player enters the
 * rank. The prize getters build new lists and leave the loaded content unchanged.
 */
#include "economy/ranks/DuelRank.h"

#include <cmath>
#include <stdexcept>

#include "engine/graphics/Material.h"
#include "engine/graphics/Sprite.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Extrema.h"
#include "foundation/localization/TranslateField.h"

ULVARO_REGISTER(DuelRank);

const DuelSubRank DuelSubRank::Null{};

void SubRank::Describe(Engine::TypeBuilder<SubRank>& type) {
    type.Field("subRankName", &SubRank::subRankName, Redadaz::TranslateField{})
        .Field("baseValue", &SubRank::baseValue)
        .Field("displayMaterial", &SubRank::displayMaterial)
        .Field("contextColor", &SubRank::contextColor)
        .Field("rankUpPrizes", &SubRank::rankUpPrizes)
        .Field("perMatchPrizes", &SubRank::perMatchPrizes);
}

void DuelRank::Describe(Engine::TypeBuilder<DuelRank>& type) {
    type.Field("rankName", &DuelRank::rankName, Redadaz::TranslateField{})
        .Field("subRanks", &DuelRank::subRanks)
        .Field("rankUpPrizes", &DuelRank::rankUpPrizes)
        .Field("perMatchPrizes", &DuelRank::perMatchPrizes)
        .Field("icon", &DuelRank::icon)
        .Field("miniIcon", &DuelRank::miniIcon)
        .Field("contextColor", &DuelRank::contextColor)
        .Field("displayMaterial", &DuelRank::displayMaterial);
}

void DuelRank::WhenLoaded() {
    // The calls to back() and the searches for the lowest and highest value further down need at
    // least one sub-rank.
    if (subRanks.empty()) {
        throw std::invalid_argument(Name() + " has no sub-ranks");
    }
    for (std::size_t index = 1; index < subRanks.size(); ++index) {
        // Equal values are refused as well: 300, 200, 100 passes, while 300, 300, 100 throws.
        // GetRankUpPrizes relies on this order when it takes the last entry for the lowest.
        if (subRanks[index]->baseValue >= subRanks[index - 1]->baseValue) {
            throw std::invalid_argument(Name() + " must list its sub-ranks from the highest base value down");
        }
    }
}

int DuelRank::GetMinRank() const {
    // The fraction is dropped, so a lowest base value of 99.5 gives 99.
    return static_cast<int>(
        std::trunc(Core::MinOf(subRanks, [](const auto& subRank) { return subRank->baseValue; }).value));
}

int DuelRank::GetMaxRank() const {
    // This is where the top sub-rank begins, not the highest value that a player can reach in it.
    return static_cast<int>(
        std::trunc(Core::MaxOf(subRanks, [](const auto& subRank) { return subRank->baseValue; }).value));
}

std::shared_ptr<SubRank> DuelRank::GetSubRank(int value) const {
    return Core::BaseOf(
               subRanks, [](const auto& subRank) { return subRank->baseValue; }, static_cast<float>(value))
        .item;
}

int DuelRank::GetIndex(const std::shared_ptr<SubRank>& subRank) const {
    // Looks for the same object, not an equal one. Index 0 is the highest sub-rank, so a greater
    // index means a lower standing.
    const auto found = std::ranges::find(subRanks, subRank);
    return found == subRanks.end() ? -1 : static_cast<int>(found - subRanks.begin());
}

Prize::List DuelSubRank::GetRankUpPrizes() const {
    if (IsNull()) {
        return {};
    }
    Prize::List prizes = subRank->rankUpPrizes;
    // Reaching the lowest sub-rank means reaching the rank itself, so its prizes are added there.
    // With base values of 300, 200 and 100, the sub-rank at 100 pays its own prizes and the
    // rank's; the other two pay just their own.
    if (subRank == duelRank->subRanks.back()) {
        prizes.insert(prizes.end(), duelRank->rankUpPrizes.begin(), duelRank->rankUpPrizes.end());
    }
    return prizes;
}

Prize::List DuelSubRank::GetPerMatchPrizes() const {
    if (IsNull()) {
        return {};
    }
    // Unlike the rank-up prizes, the rank's share is paid in each of its sub-ranks, and it comes
    // first in the list.
    Prize::List prizes = duelRank->perMatchPrizes;
    prizes.insert(prizes.end(), subRank->perMatchPrizes.begin(), subRank->perMatchPrizes.end());
    return prizes;
}
