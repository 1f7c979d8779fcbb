#pragma once

#include "foundation/core/Testable.h"
#include "goods/stars/Ranker.h"
#include "match/board/Rankable.h"
#include "match/modes/Recyclable.h"
#include "match/powerups/Affect.h"

class Board;

/// Adds up what the rankables below it report during one game, all its rounds included, and turns the total into a
/// rank.
class PointRankBoardManager : public Engine::Component,
                              public Recyclable,
                              public Rankable::RankableActivatedListener,
                              public Zekko::Testable {
public:
    struct RankThreshold {
        static void Describe(Engine::TypeBuilder<RankThreshold>& type);

        int threshold = 0;
        Rank rank = Rank::None;
    };

    struct RankFinalizedListener {
        virtual ~RankFinalizedListener() = default;
        virtual void OnRankFinalized(Rank rank) = 0;
    };

    struct PointRankAddedListener {
        virtual ~PointRankAddedListener() = default;
        virtual void OnPointRankAdded(float rankPoints, Engine::Ref<Engine::Rect> source) = 0;
    };

    static void Describe(Engine::TypeBuilder<PointRankBoardManager>& type);

    void AddRankFinalizedListener(Engine::Ref<RankFinalizedListener> listener) { finalizedListeners.Add(listener); }
    void RemoveRankFinalizedListener(Engine::Ref<RankFinalizedListener> listener) {
        finalizedListeners.Remove(listener);
    }
    void AddPointRankAddedListener(Engine::Ref<PointRankAddedListener> listener) { addedListeners.Add(listener); }
    void RemovePointRankAddedListener(Engine::Ref<PointRankAddedListener> listener) { addedListeners.Remove(listener); }

    float RankAmount() const { return rankAmount; }
    Rank GetRank() const { return GetRank(rankAmount); }
    /// That of the highest threshold reached; below them all, that of the last one listed.
    Rank GetRank(float amount) const;
    /// Throws for a rank that is not listed.
    float GetThreshold(Rank rank) const;

    /// Listeners hear of the points as they were given or, while there is a cap, of the true gain.
    void AddRankPoints(float rankPoints, Engine::Ref<Engine::Rect> source);

    void OnRecycle() override;
    void OnRankableActivated(float rankPoints, Engine::Ref<Engine::Rect> source) override;
    void OnRankFinalized() override;

    Affect<float>::Set multiplierAffect;
    /// Unless it is empty, what it makes of 0 caps the total.
    Affect<float>::Set maxRankAffect;

private:
    void WhenStarted() override;

    Engine::Listeners<RankFinalizedListener> finalizedListeners;
    Engine::Listeners<PointRankAddedListener> addedListeners;
    std::vector<RankThreshold> rankThresholds;
    /// Freezes the total, for QA.
    bool testPointRank = false;
    float rankAmount = 0;
    int multiplier = 1;
};

/// Reports the board's point rank, which is the same for both sides. A board that counts no points gives none.
class PointRanker : public Ranker {
public:
    explicit PointRanker(Engine::Ref<Board> board) : board(board) {}

private:
    Rank OnGetRank() const override;
    float OnGetRankValue() const override;

    Engine::Ref<Board> board;
};
