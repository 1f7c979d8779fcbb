#include <gmock/gmock.h>

#include "rules/MindSow.h"

namespace {

using Row = std::array<std::int16_t, MindPlayer::kSlots>;

/// The planning side's pits run the other way from the other side's, as on the real board.
MindBoard BoardOf(Row mine, Row theirs, int toMove = 0) {
    MindBoard board;
    board.mindPlayers = {MindPlayer{mine, false}, MindPlayer{theirs, true}};
    board.mindPlayerIndex = static_cast<std::int8_t>(toMove);
    return board;
}

struct Rules {
    bool freeTurn = true;
    bool capture = true;
};

struct Sowing {
    const char* what;
    Row mine;
    Row theirs;
    int pit;
    Rules rules;
    int ballsPerSlot;
    Row mineAfter;
    Row theirsAfter;
    bool keepsTheTurn;
};

void PrintTo(const Sowing& sowing, std::ostream* out) {
    *out << sowing.what;
}

const Sowing kSowings[] = {
    {"passes the other store, then captures in its empty pit",
     {0, 0, 0, 0, 0, 8, 0},
     {},
     5,
     {},
     1,
     {0, 0, 0, 0, 0, 0, 3},
     {1, 1, 1, 1, 1, 0, 0},
     false},
    {"passes the other store, and captures nothing without the rule",
     {0, 0, 0, 0, 0, 8, 0},
     {},
     5,
     {.capture = false},
     1,
     {1, 0, 0, 0, 0, 0, 1},
     {1, 1, 1, 1, 1, 1, 0},
     false},
    {"takes the facing stones with the last one",
     {1, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 0, 3, 0, 0},
     0,
     {},
     1,
     {0, 0, 0, 0, 0, 0, 4},
     {},
     false},
    {"captures nothing where the facing pit is empty",
     {1, 0, 0, 0, 0, 0, 0},
     {0, 0, 0, 3, 0, 0, 0},
     0,
     {},
     1,
     {0, 1, 0, 0, 0, 0, 0},
     {0, 0, 0, 3, 0, 0, 0},
     false},
    {"earns another turn in its own store", {0, 0, 0, 0, 0, 1, 0}, {}, 5, {}, 1, {0, 0, 0, 0, 0, 0, 1}, {}, true},
    {"earns none without the rule",
     {0, 0, 0, 0, 0, 1, 0},
     {},
     5,
     {.freeTurn = false},
     1,
     {0, 0, 0, 0, 0, 0, 1},
     {},
     false},
    {"walks a step for every stone, even after a larger hand has emptied",
     {0, 0, 0, 5, 0, 0, 0},
     {},
     3,
     {},
     2,
     {0, 0, 0, 0, 2, 2, 1},
     {},
     false},
};

class Sow : public testing::TestWithParam<Sowing> {};

TEST_P(Sow, FollowsTheRulesOfTheBoard) {
    const Sowing& sowing = GetParam();
    const MindFreeTurnRule freeTurn;
    const MindCaptureRule capture;
    MindSow sow(sowing.ballsPerSlot);
    sow.AddRule(sowing.rules.freeTurn ? &freeTurn : nullptr);
    sow.AddRule(sowing.rules.capture ? &capture : nullptr);

    MindBoard board = BoardOf(sowing.mine, sowing.theirs);
    ASSERT_TRUE(board.Apply({&sow, {0, sowing.pit}}));
    EXPECT_EQ(board.mindPlayers[0].slots, sowing.mineAfter);
    EXPECT_EQ(board.mindPlayers[1].slots, sowing.theirsAfter);
    EXPECT_EQ(board.mindPlayerIndex, sowing.keepsTheTurn ? 0 : 1);
    EXPECT_TRUE(board.HasTag(MindBoard::Tag::NextTurn));
}

INSTANTIATE_TEST_SUITE_P(Sowings, Sow, testing::ValuesIn(kSowings),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct Board : testing::Test {
    Board() {
        sow.AddRule(&freeTurn);
        sow.AddRule(&capture);
    }

    MindFreeTurnRule freeTurn;
    MindCaptureRule capture;
    MindSow sow;
    const MindBoard opening = BoardOf({4, 4, 4, 4, 4, 4, 0}, {4, 4, 4, 4, 4, 4, 0});
};

TEST_F(Board, RefusesAMoveThatTheSideToMoveCannotMake) {
    MindBoard board = BoardOf({0, 4, 4, 4, 4, 4, 0}, {4, 4, 4, 4, 4, 4, 0});
    const MindBoard before = board;
    for (const MoveIndex& pit :
         {MoveIndex{0, 0}, MoveIndex{1, 2}, MoveIndex{0, MindPlayer::storeIndex}, MoveIndex{0, 9}}) {
        EXPECT_FALSE(board.Apply({&sow, pit})) << pit.Description();
    }
    EXPECT_EQ(board, before);
    EXPECT_EQ(board.Hash(), before.Hash());
    EXPECT_TRUE(board.Moves().empty());
}

TEST_F(Board, IsItsPositionAloneWhateverPlanLedThere) {
    // Two sowings that end in the same counts: one by the plan of a search, one applied move by move.
    MindBoard applied = opening;
    ASSERT_TRUE(applied.Apply({&sow, {0, 2}}));
    ASSERT_TRUE(applied.Apply({&sow, {0, 5}}));
    const MindBoard firstStep = sow.MindActOn(opening, {0, 2});
    const MindBoard planned = sow.MindActOn(firstStep, {0, 5});
    ASSERT_EQ(planned.Moves().size(), 2U);
    EXPECT_EQ(applied.mindPlayers[0].slots, planned.mindPlayers[0].slots);
    EXPECT_EQ(applied.mindPlayerIndex, 1) << "the second sowing ended the turn";

    MindBoard same = planned;
    same.mindPlayerIndex = 1;
    same.AddTag(MindBoard::Tag::NextTurn);
    EXPECT_EQ(applied, same);
    EXPECT_EQ(applied.Hash(), same.Hash());
}

TEST_F(Board, HashesApartWhatDiffers) {
    MindBoard oneStone = opening;
    oneStone.AddBalls({1, 3}, 1);
    MindBoard otherSide = opening;
    otherSide.mindPlayerIndex = 1;
    MindBoard otherRules = opening;
    otherRules.AddTag(MindBoard::Tag::CaptureRule);
    MindBoard movedStone = opening;
    movedStone.AddBalls({0, 0}, -1);
    movedStone.AddBalls({0, 1}, 1);

    const std::uint64_t hashes[] = {opening.Hash(), oneStone.Hash(), otherSide.Hash(), otherRules.Hash(),
                                    movedStone.Hash()};
    for (std::size_t i = 0; i < std::size(hashes); ++i) {
        for (std::size_t j = i + 1; j < std::size(hashes); ++j) {
            EXPECT_NE(hashes[i], hashes[j]) << i << " and " << j;
        }
    }
    EXPECT_NE(opening, oneStone);
    EXPECT_NE(opening, otherSide);
}

}  // namespace
