/*
 * Rankables report points to `OnRankableActivated`, which hands them to `AddRankPoints`; there
 * they are scaled, capped if need be, added to `rankAmount` and announced. No rank is stored:
 * `GetRank` works it out from the total and `rankThresholds` whenever it is asked. The total lasts
 * until `OnRecycle` clears it. `PointRanker` reads the same total for whoever wants a rank from
 * the board.
 */
#include "match/board/PointRankBoardManager.h"

#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"

namespace {

/// Points that arrive this long after the victory's still count, in seconds.
constexpr float kFinalizeDelay = 0.2f;

}  // namespace

ULVARO_REGISTER(PointRankBoardManager);

void PointRankBoardManager::RankThreshold::Describe(Engine::TypeBuilder<RankThreshold>& type) {
    type.Field("threshold", &RankThreshold::threshold).Field("rank", &RankThreshold::rank);
}

void PointRankBoardManager::Describe(Engine::TypeBuilder<PointRankBoardManager>& type) {
    type.Field("rankThresholds", &PointRankBoardManager::rankThresholds)
        .Field("testPointRank", &PointRankBoardManager::testPointRank, Zekko::TestHookAttribute{})
        .Field("rankAmount", &PointRankBoardManager::rankAmount, Zekko::TestHookAttribute{})
        .Field("multiplier", &PointRankBoardManager::multiplier)
        .Method("GetRank", static_cast<Rank (PointRankBoardManager::*)(float) const>(&PointRankBoardManager::GetRank),
                Zekko::TestHookAttribute{});
}

void PointRankBoardManager::WhenStarted() {
    // Only the rankables that exist below this node at its start are subscribed to here.
    for (const auto& rankable : GetNode().FindAllBelow<Rankable>()) {
        rankable->AddRankableActivatedListener(this);
    }
}

Rank PointRankBoardManager::GetRank(float amount) const {
    const RankThreshold* best = nullptr;
    for (const RankThreshold& entry : rankThresholds) {
        // The list need not be sorted: with thresholds 100, 300 and 200, an amount of 250 passes
        // 100 and then prefers 200. Of two equal thresholds the one listed first stays.
        if (static_cast<float>(entry.threshold) <= amount && (best == nullptr || entry.threshold > best->threshold)) {
            best = &entry;
        }
    }
    return best != nullptr ? best->rank : rankThresholds.at(rankThresholds.size() - 1).rank;
}

float PointRankBoardManager::GetThreshold(Rank rank) const {
    const auto entry = std::ranges::find(rankThresholds, rank, &RankThreshold::rank);
    if (entry == rankThresholds.end()) {
        throw std::out_of_range("The board has no threshold for that rank");
    }
    return static_cast<float>(entry->threshold);
}

void PointRankBoardManager::AddRankPoints(float rankPoints, Engine::Ref<Engine::Rect> source) {
    const float before = rankAmount;
    rankAmount += multiplierAffect.Pass(static_cast<float>(multiplier)) * rankPoints;
    // The cap applies to the total and not to the single gain. At a total of 95 with a cap of 100,
    // a scaled gain of 20 leaves 100, and listeners hear of 5. If the cap lies below the total
    // already reached, the total drops and the reported gain is negative.
    if (maxRankAffect.HasAffects()) {
        rankAmount = std::min(rankAmount, maxRankAffect.Pass(0));
        rankPoints = rankAmount - before;
    }
    addedListeners.Trigger(&PointRankAddedListener::OnPointRankAdded, rankPoints, source);
}

void PointRankBoardManager::OnRecycle() {
    StopAllRoutines();
    if (!testPointRank) {
        rankAmount = 0;
    }
}

void PointRankBoardManager::OnRankableActivated(float rankPoints, Engine::Ref<Engine::Rect> source) {
    // The flag stops points only on this path; a direct call to `AddRankPoints` still changes the
    // total.
    if (!testPointRank) {
        AddRankPoints(rankPoints, source);
    }
}

void PointRankBoardManager::OnRankFinalized() {
    // `GetRank` runs inside the callback, so the rank reflects the total at the end of the delay.
    RunAfter(kFinalizeDelay,
             [this] { finalizedListeners.Trigger(&RankFinalizedListener::OnRankFinalized, GetRank()); });
}

Rank PointRanker::OnGetRank() const {
    return board->pointRankBoardManager ? board->pointRankBoardManager->GetRank() : Rank::None;
}

float PointRanker::OnGetRankValue() const {
    return board->pointRankBoardManager ? board->pointRankBoardManager->RankAmount() : 0;
}
