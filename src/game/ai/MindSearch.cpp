/*
 * Grows a tree of boards breadth first from a root and ranks the boards at its ends. Start expands
 * the root, Continue expands a limited share of the waiting boards per call, and SortedPlans reads
 * the result. Boards that led to others stay in entries with isReplaced set, and planCount counts
 * the rest. The open list points into entries, so entries must keep its elements in place while it
 * grows.
 */
#include "game/ai/MindSearch.h"

#include <algorithm>
#include <numeric>

void MindSearch::Start(const MindBoard& root, Actions actions) {
    entries.clear();
    open.clear();
    nextOpen = 0;
    Entry& first = entries.emplace_back(root);
    Expand(first, actions);
    first.isReplaced = true;
    planCount = static_cast<int>(entries.size()) - 1;
}

bool MindSearch::Continue(Actions actions) {
    const int budget = planCount + computeCapacityPerFrame;
    for (int pass = 0; pass < maxValidBoardIterationThreshold; ++pass) {
        if (nextOpen == open.size()) {
            return false;
        }
        // The end is fixed beforehand, so children found in this pass wait for the next one.
        for (const std::size_t passEnd = open.size(); nextOpen < passEnd;) {
            Expand(*open[nextOpen++], actions);
            if (planCount > budget || planCount > maxComputeMindBoardsThreshold) {
                return planCount <= maxComputeMindBoardsThreshold;
            }
        }
    }
    return true;
}

void MindSearch::Expand(Entry& entry, Actions actions) {
    int added = 0;
    for (const MindAction* action : actions) {
        if (action->IsExhausted(entry.board)) {
            continue;
        }
        choices.clear();
        action->GetMovePossibilityIndexes(entry.board, choices);
        for (const MoveIndex& choice : choices) {
            Entry& child = entries.emplace_back(action->MindActOn(entry.board, choice));
            if (child.board.HasTag(MindBoard::Tag::NextTurn)) {
                open.push_back(&child);
            }
            ++added;
        }
    }
    if (added > 0) {
        entry.isReplaced = true;
        // The children take their parent's place among the plans: with 10 plans, a board that gets
        // 3 children makes 12.
        planCount += added - 1;
    } else {
        entry.board.RemoveTag(MindBoard::Tag::NextTurn);
    }
}

std::vector<const MindBoard*> MindSearch::SortedPlans() const {
    // The boards were made in rising number of steps, so a stable counting sort on the score is the whole order.
    std::vector<int> atLeast;
    for (const auto& [board, isReplaced] : entries) {
        if (!isReplaced) {
            atLeast.resize(std::max<std::size_t>(atLeast.size(), board.GetScore() + 2));
            ++atLeast[board.GetScore()];
        }
    }
    std::partial_sum(atLeast.rbegin(), atLeast.rend(), atLeast.rbegin());

    std::vector<const MindBoard*> sorted(planCount);
    for (const auto& [board, isReplaced] : entries) {
        if (!isReplaced) {
            // For scores 3, 5 and 3 in this order, the plans land at places 1, 0 and 2.
            sorted[atLeast[board.GetScore() + 1]++] = &board;  // After all those with a higher score.
        }
    }
    return sorted;
}
