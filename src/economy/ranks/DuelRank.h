#pragma once

#include <vector>

#include "economy/ranks/SubRank.h"
#include "engine/content/Asset.h"

namespace Engine {
class Node;
class Sprite;
}  // namespace Engine

/// A named tier of duel ranks, split into sub-ranks that content lists from the highest to the lowest.
class DuelRank : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<DuelRank>& type);

    /// The smallest and largest base values of its sub-ranks.
    int GetMinRank() const;
    int GetMaxRank() const;
    /// The sub-rank with the greatest base value not above `value`; the last listed when every one is above it.
    std::shared_ptr<SubRank> GetSubRank(int value) const;
    /// Its place in the list, 0 for the highest; -1 for one of another tier.
    int GetIndex(const std::shared_ptr<SubRank>& subRank) const;

    std::string rankName;
    std::vector<std::shared_ptr<SubRank>> subRanks;
    /// Paid on entering the tier.
    Prize::List rankUpPrizes;
    Prize::List perMatchPrizes;
    /// The template of its badge, whose root holds a `DuelRankIconDisplay`.
    Engine::Ref<Engine::Node> icon;
    Engine::Ref<Engine::Sprite> miniIcon;
    Engine::Color contextColor = Engine::kBlack;
    Engine::Ref<Engine::Material> displayMaterial;

private:
    void WhenLoaded() override;
};

/// A tier with one of its sub-ranks; `Null` when there is no such step.
struct DuelSubRank {
    static const DuelSubRank Null;

    int Index() const { return duelRank ? duelRank->GetIndex(subRank) : -1; }
    bool IsNull() const { return !duelRank || !subRank; }
    /// The sub-rank's prizes, and after them the tier's when it is the tier's lowest.
    Prize::List GetRankUpPrizes() const;
    /// The tier's, then the sub-rank's.
    Prize::List GetPerMatchPrizes() const;

    bool operator==(const DuelSubRank& other) const = default;

    Engine::Ref<DuelRank> duelRank;
    std::shared_ptr<SubRank> subRank;
};
