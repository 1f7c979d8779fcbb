/*
 * Grows a list of boards from the root by applying each action to each open board. Start expands
 * the root, Continue works through the open queue in slices, and SortedPlans can be called between
 * slices to rank what exists so far. A board's index is shared by the block storage and the
 * scores, so both must grow in step.
 */
#include "match/ai/MindSearch.h"

#include <algorithm>
#include <numeric>

void MindSearch::Start(const MindBoard& root, Actions actions) {
    scores.clear();
    open.clear();
    nextOpen = 0;
    MakeRoomFor(1);
    BoardAt(0) = root;
    scores.push_back(kReplaced);  // The root is never a plan.
    Expand(0, actions);
    // Expand deducts one for the board it replaces, but the root was never counted. With three
    // children it adds two, and this line sets three.
    planCount = static_cast<int>(scores.size()) - 1;
}

void MindSearch::MakeRoomFor(std::size_t boards) {
    // With 510 boards stored, five more need 515 places, so a second block of 512 is added.
    // Existing boards do not move, which keeps Expand's reference valid.
    while (scores.size() + boards > blocks.size() * kBlockSize) {
        blocks.push_back(std::make_unique<std::array<MindBoard, kBlockSize>>());
    }
}

bool MindSearch::Continue(Actions actions) {
    const int budget = planCount + computeCapacityPerFrame;
    for (int pass = 0; pass < maxValidBoardIterationThreshold; ++pass) {
        if (nextOpen == open.size()) {
            return false;
        }
        // The end is fixed beforehand, so boards opened during this pass wait for the next one.
        for (const std::size_t passEnd = open.size(); nextOpen < passEnd;) {
            Expand(open[nextOpen++], actions);
            if (planCount > budget || planCount > maxComputeMindBoardsThreshold) {
                // A spent budget returns true and the search goes on next time; too many plans
                // returns false and ends it. The plans found remain usable either way.
                return planCount <= maxComputeMindBoardsThreshold;
            }
        }
    }
    return true;
}

void MindSearch::Expand(std::size_t index, Actions actions) {
    MindBoard& board = BoardAt(index);
    const std::size_t before = scores.size();
    for (const MindAction* action : actions) {
        if (action->IsExhausted(board)) {
            continue;
        }
        choices.clear();
        action->GetMovePossibilityIndexes(board, choices);
        MakeRoomFor(choices.size());
        for (const MoveIndex& choice : choices) {
            MindBoard& child = BoardAt(scores.size());
            action->MindActOn(board, choice, child);
            // Only children with this tag are queued for expansion; the others are finished plans.
            if (child.HasTag(MindBoard::Tag::NextTurn)) {
                open.push_back(scores.size());
            }
            scores.push_back(child.GetScore());
        }
    }
    if (scores.size() > before) {
        scores[index] = kReplaced;
        // Four children add three plans, because their parent stops being one.
        planCount += static_cast<int>(scores.size() - before) - 1;
    } else {
        // Nothing can follow this board, so it stays a plan and loses the tag that marked it as
        // open.
        board.RemoveTag(MindBoard::Tag::NextTurn);
    }
}

std::vector<const MindBoard*> MindSearch::SortedPlans() const {
    // Also covers a call before the first search, when there is no score to take the maximum of.
    if (planCount == 0) {
        return {};
    }
    // The boards were made in rising number of steps, so a stable counting sort on the score is the whole order.
    std::vector<int> atLeast(std::ranges::max(scores) + 2);
    for (const int score : scores) {
        if (score != kReplaced) {
            // Scores serve as indexes here, so apart from the replaced marker they must not be
            // negative.
            ++atLeast[score];
        }
    }
    // Turns the counts into the number of plans with at least each score. For scores 5, 3, 5 the
    // entry at 4 becomes 2, so the 3 lands in place 2, and the entry at 6 is 0, so the fives take
    // places 0 and 1.
    std::partial_sum(atLeast.rbegin(), atLeast.rend(), atLeast.rbegin());

    std::vector<const MindBoard*> sorted(planCount);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (scores[i] != kReplaced) {
            sorted[atLeast[scores[i] + 1]++] = &BoardAt(i);  // After all those with a higher score.
        }
    }
    return sorted;
}
