/*
 * Checks the board model that the computer player thinks with, the search for plans on it, and the
 * choice of a plan by skill. The fixture joins the free-turn and capture rules to one sowing
 * action, which the counting uses directly and the search receives through a list of actions. A
 * plan is a chain of sowings by one side that ends when its turn does.
 */
#include <gmock/gmock.h>

#include <set>

#include "match/ai/MindSearch.h"
#include "match/ai/SkillLevel.h"
#include "rules/MindSow.h"
#include "support/EngineTest.h"

namespace {

using Row = std::array<std::int16_t, MindPlayer::kSlots>;

struct Search : EngineTest {
    Search() {
        sow.AddRule(&freeTurn);
        sow.AddRule(&capture);
    }

    static MindBoard BoardOf(Row mine, Row theirs) {
        MindBoard board;
        board.mindPlayers = {MindPlayer{mine, false}, MindPlayer{theirs, true}};
        return board;
    }

    /// How many ways there are to make this many sowings, by either side.
    int CountSequences(const MindBoard& board, int sowings) const {
        std::vector<MoveIndex> choices;
        sow.GetMovePossibilityIndexes(board, choices);
        if (sowings == 1) {
            return static_cast<int>(choices.size());
        }
        int count = 0;
        for (const MoveIndex& choice : choices) {
            MindBoard next = sow.MindActOn(board, choice);
            // The tag survives a sowing that earns another turn. Without it the other side is
            // next, and the tag is set again so that this side may sow.
            if (!next.HasTag(MindBoard::Tag::NextTurn)) {
                next.mindPlayerIndex = static_cast<std::int8_t>(1 - next.mindPlayerIndex);
                next.AddTag(MindBoard::Tag::NextTurn);
            }
            count += CountSequences(next, sowings - 1);
        }
        return count;
    }

    std::vector<const MindBoard*> PlansFrom(const MindBoard& root) {
        search.Start(root, actions);
        while (search.Continue(actions)) {
        }
        return search.SortedPlans();
    }

    // The action holds pointers to both rules, and the list holds one to the action, so the order
    // of these members keeps each target alive for as long as its user.
    MindFreeTurnRule freeTurn;
    MindCaptureRule capture;
    MindSow sow;
    std::array<const MindAction*, 1> actions{&sow};
    MindSearch search;
    const MindBoard opening = BoardOf({4, 4, 4, 4, 4, 4, 0}, {4, 4, 4, 4, 4, 4, 0});
    // Index plus stones is 6 for each pit, as in 0 + 6 or 5 + 1, so each could end in the store
    // and the plans grow long and many.
    const MindBoard chains = BoardOf({6, 5, 4, 3, 2, 1, 0}, {4, 4, 4, 4, 4, 4, 0});
};

TEST_F(Search, TheModelGivesTheKnownNumbersOfMoveSequences) {
    std::vector<int> counts;
    for (int sowings = 1; sowings <= 8; ++sowings) {
        counts.push_back(CountSequences(opening, sowings));
    }
    EXPECT_THAT(counts, testing::ElementsAre(6, 35, 185, 942, 4690, 23233, 114430, 563055));
}

TEST_F(Search, PlansAreClosedAndSortedByScoreAndThenByLength) {
    // Five single sowings end the turn; the one that earns another is followed by five more
    // choices, which makes ten.
    EXPECT_EQ(PlansFrom(opening).size(), 10U);
    const auto plans = PlansFrom(chains);
    EXPECT_GT(plans.size(), 500U);
    EXPECT_TRUE(std::ranges::is_sorted(plans, [](auto* a, auto* b) { return MindBoard::Compare(*a, *b) > 0; }));
    EXPECT_TRUE(std::ranges::none_of(plans, [](auto* plan) { return plan->HasTag(MindBoard::Tag::NextTurn); }));
    // A side without stones has no plan, though the other side still has some.
    EXPECT_THAT(PlansFrom(BoardOf({}, {1, 1, 1, 1, 1, 1, 0})), testing::IsEmpty());
}

TEST_F(Search, ASliceEndsSoonAfterItsBudget) {
    search.Start(chains, actions);
    const int before = search.PlanCount();
    ASSERT_TRUE(search.Continue(actions));
    // The slice must stop with work left, after more than 500 new plans but at most 5 beyond that.
    EXPECT_THAT(search.PlanCount() - before, testing::AllOf(testing::Gt(500), testing::Le(505)));
}

TEST_F(Search, SkillPicksAScoreAndThenItsShortestPlan) {
    const auto plans = PlansFrom(opening);
    const auto lengths = [&](int skill) {
        std::set<std::size_t> seen;
        // The draw may vary, so it is repeated; the set must still hold a single length, 2 for the
        // highest skill and 1 for the lowest.
        for (int i = 0; i < 50; ++i) {
            seen.insert(SkillLevel::GetSkillLevelAt(skill).GetMoves(plans).size());
        }
        return seen;
    };
    EXPECT_EQ(SkillLevel::Hard().GetMoves(plans), plans.front()->Moves());
    EXPECT_THAT(lengths(100000), testing::ElementsAre(2));
    EXPECT_THAT(lengths(0), testing::ElementsAre(1));
    EXPECT_NEAR(SkillLevel::GetSkillLevelAt(200).bestMoveRatio, 0.295167f, 1e-6f);
}

}  // namespace
