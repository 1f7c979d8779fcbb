/*
 * Averages the move scores and maps the mean to a rank through strict thresholds.
 */
#include "match/ai/MindRanker.h"

#include <numeric>
#include <utility>

Rank MindRanker::GetRankOf(float score) {
    if (score == 1) {
        return Rank::Perfect;
    }
    for (const auto& [above, rank] : {std::pair{0.95f, Rank::Superb}, {0.9f, Rank::Three}, {0.75f, Rank::Two}}) {
        // Scores of 1 and 0.84 average 0.92, which gives Three; exactly 0.9f falls through to Two.
        if (score > above) {
            return rank;
        }
    }
    return Rank::One;
}

float MindRanker::OnGetRankValue() const {
    return scores.empty() ? 1 : std::accumulate(scores.begin(), scores.end(), 0.0f) / static_cast<float>(scores.size());
}
