#pragma once

#include <memory>
#include <span>

#include "rules/MindAction.h"

/// Enumerates, breadth first and a slice at a time, every sequence of actions that a side can take before its turn
/// passes. It touches no scene object.
///
/// Boards are only ever appended. An open plan is worked on once, in order of age, and one that has continuations is
/// then marked as replaced by them; so the plans are the unmarked boards, and the cost is linear in their number.
class MindSearch {
public:
    using Actions = std::span<const MindAction* const>;

    /// A slice ends once it has added more plans than this, or made this many passes over the open ones.
    static constexpr int computeCapacityPerFrame = 500;
    static constexpr int maxValidBoardIterationThreshold = 1000;
    /// The search gives up beyond this many plans.
    static constexpr int maxComputeMindBoardsThreshold = 50000;

    void Start(const MindBoard& root, Actions actions);
    /// Works one slice, and says whether any work is left.
    bool Continue(Actions actions);

    int PlanCount() const { return planCount; }
    /// Best first, open plans among them. They are valid until the next start.
    std::vector<const MindBoard*> SortedPlans() const;

private:
    static constexpr std::size_t kBlockSize = 512;
    static constexpr int kReplaced = -1;

    MindBoard& BoardAt(std::size_t index) const { return (*blocks[index / kBlockSize])[index % kBlockSize]; }
    void MakeRoomFor(std::size_t boards);
    void Expand(std::size_t index, Actions actions);

    /// The boards, the root first. Blocks keep their addresses, and are used again by the next search.
    std::vector<std::unique_ptr<std::array<MindBoard, kBlockSize>>> blocks;
    /// Each board's score, or `kReplaced` once it is no plan.
    std::vector<int> scores;
    std::vector<std::size_t> open;
    std::size_t nextOpen = 0;
    int planCount = 0;
    std::vector<MoveIndex> choices;
};
