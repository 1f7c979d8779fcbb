#pragma once

#include <vector>

#include "goods/stars/Ranker.h"

/// Ranks a game by how near each turn came to the best that the search found for it.
class MindRanker : public Ranker {
public:
    static Rank GetRankOf(float score);

    void AddMoveScore(float score) { scores.push_back(score); }
    bool WasLastMoveBest() const { return !scores.empty() && scores.back() == 1; }

private:
    Rank OnGetRank() const override { return GetRankOf(OnGetRankValue()); }
    /// The mean rating; 1 when there is none.
    float OnGetRankValue() const override;

    std::vector<float> scores;
};
