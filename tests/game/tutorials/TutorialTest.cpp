/*
 * Plays the teaching games as a player would, by tapping what is marked, and then checks the
 * board, the markers and the player's record. Challenge starts a game and returns once the human
 * may move; TapMarker makes the marked move, and AwaitTurn waits until the human is to move again
 * or the game is over. Several tests play more than one game on the same record, so what one game
 * taught bears on what the next one shows.
 */
#include "drive/Table.h"
#include "drive/Targets.h"
#include "engine/graphics/Graphic.h"
#include "engine/graphics/RichText.h"
#include "engine/widgets/Button.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "game/tutorials/LevelUpAppendage.h"
#include "game/tutorials/Tutorial.h"
#include "game/tutorials/TutorialStep.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Player.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/Powerup.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "match/board/SlotPopulator.h"
#include "match/board/VictoryRule.h"
#include "match/rules/CaptureRule.h"
#include "match/rules/FreeTurnRule.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "ui/widgets/Fader.h"

namespace {

using Drive::Table;
using Engine::Ref;

// The board is looked up afresh on each call, so the helpers follow the game now on the table when
// a test plays several. They need a game to have begun, since the board's player and its victory
// rule are dereferenced unchecked.
class Tutorials : public GameTest {
protected:
    static PlayerProfile& Record() { return CharacterManager::Player(); }
    static Player& Human() { return *Table::GetBoard().GetPlayerControlledPlayer(); }
    static int Target() { return Table::GetBoard().ruleManager->GetRule<VictoryRule>()->VictoryBallAmount(); }
    static int MarkerCount() { return NodeAt("Tutorials/Markers").ChildCount(); }

    // The level must have a challenger, as the result of the lookup is dereferenced at once.
    void Challenge(int level) {
        RunSeconds(5);
        ChallengeManager& campaign = *ChallengeManager::Instance();
        campaign.CasualChallengeCharacter(*campaign.GetChallengerAtLevel(level));
        RunUntil([] { return Table::GetDuel().inGame; }, "the game");
        AwaitTurn();
    }

    /// Until the last step's markers have faded, too.
    void AwaitTurn() {
        // A finished game brings no further turn, so its end has to release the wait as well.
        RunUntil([] { return Table::IsOver() || Table::MayHumanMove(); }, "the human's turn");
        RunSeconds(1);
    }

    /// Every count of the board, and every price of the powerup bar, stays clear of the hand.
    static void ExpectTheHandHidesNoNumber() {
        const Engine::Area hand = Drive::WorldAreaOf(NodeAt("Markers/Marker/Aim/Hand"));
        for (const auto& label : NodeAt("Duel/Table").FindAllBelow<Engine::RichText>()) {
            const std::string& text = label->GetText();
            // The test for emptiness is needed because all_of holds for an empty text, which would
            // then count as a number.
            if (!text.empty() && std::ranges::all_of(text, [](char c) { return std::isdigit(c) != 0; })) {
                EXPECT_FALSE(hand.Overlaps(Drive::WorldAreaOf(label->GetNode())))
                    << "the hand covers " << label->GetNode().Path();
            }
        }
    }

    /// A lesson that turns a rule off must not lead the player into a move that the rule would have changed.
    static void ExpectTheMarkedMoveShowsNoRuleThatIsOff() {
        // The marker knows no pit, so the pit is found by place: the one less than one unit away
        // from it. The position in the row then serves as the index for sowing.
        const Engine::Vec3 marked = NodeAt("Markers/Marker").Position();
        const auto& pits = Human().GetPlaySlots();
        const auto pit = std::ranges::find_if(
            pits, [&](const Ref<Slot>& each) { return Distance(each->GetNode().Position(), marked) < 1; });
        ASSERT_NE(pit, pits.end());
        const auto counts = Table::ReadCounts();
        // One stone falls in each following slot, so the last lands at index plus stones: the pit
        // at index 2 with 4 stones ends at 6, the pit at index 0 with 3 stones ends at 3.
        const int end = static_cast<int>(pit - pits.begin()) + (*pit)->GetNumberOfBalls();
        const RuleBoardManager& rules = *Table::GetBoard().ruleManager;
        if (!rules.GetRule<FreeTurnRule>()->IsEnabled()) {
            EXPECT_NE(end, MindPlayer::kSlots - 1) << "the last stone lands in the store, and the turn passes";
        }
        // Only a last stone in the human's own row can capture, so an end in the store or beyond
        // is passed over. The counts were read before the move, and on so short a way no slot is
        // sown twice, so a zero here means that the last stone would come to an empty pit.
        if (!rules.GetRule<CaptureRule>()->IsEnabled() && end < MindPlayer::kSlots - 1) {
            EXPECT_NE(counts.at(static_cast<std::size_t>(end)), 0)
                << "the last stone lands in an empty pit, and takes nothing";
        }
    }

    void TapMarker() {
        // Exactly one marker may show, or it would be unclear which to tap. A failed assertion
        // leaves this helper only, and the calling test runs on.
        ASSERT_EQ(MarkerCount(), 1);
        Tap(NodeAt("Tutorials/Markers").Child(0).Position().XY());
        RunSeconds(1);
    }

    // Puts the powerup in stock and into the first of the three places of the loadout; the other
    // two stay empty, so a lesson can concern no other powerup.
    void Equip(const std::string& kind) {
        Play("give powerups/" + kind + " 3");
        Record().loadout.powerups = {Engine::Content().Load<Powerup>("templates/powerups/" + kind), nullptr, nullptr};
    }
};

// The scores stop short of the target by 1, 2 and 2: 3 of 4, 3 of 5 and 11 of 13. The lessons run
// in rising order on one record, which is why the number of learned rules equals the level after
// each.
TEST_F(Tutorials, TheMarkedPitsLeadThroughEachRuleToWithinAMoveOrTwoOfTheTarget) {
    const struct {
        int level;
        int target;
        int score;
    } lessons[] = {{1, 4, 3}, {2, 5, 3}, {3, 13, 11}};
    for (const auto& [level, target, score] : lessons) {
        Challenge(level);
        EXPECT_EQ(Target(), target);
        for (int step = 0; step < 3; ++step) {
            const auto before = Table::ReadCounts();
            // Pit 1 must not be the marked one in any step, or this tap would be a proper move.
            // The pause gives a wrongly accepted tap time to change the counts before they are
            // compared.
            Table(*this).TapPit(1);
            RunSeconds(0.5f);
            EXPECT_EQ(Table::ReadCounts(), before) << "an unmarked pit answered";
            ExpectTheHandHidesNoNumber();
            ExpectTheMarkedMoveShowsNoRuleThatIsOff();
            TapMarker();
            AwaitTurn();
        }
        EXPECT_EQ(Human().GetScore(), score);
        EXPECT_EQ(MarkerCount(), 0);
        EXPECT_EQ(Record().learnedGameRules, level);
        // The rest of the game is played out here, so that the next lesson starts from a finished
        // one. Only the first three letters of the reply are compared, as more may follow them.
        EXPECT_EQ(Play("autoplay").substr(0, 3), "won");
    }
}

TEST_F(Tutorials, TheTurnBannerBobsAsLoopingMotionWhileTheHumanWaitsAndStopsAtTheMove) {
    Challenge(1);
    const Engine::Node& banner = NodeAt("Turns/YourTurn");
    // The entrance must not count as looping motion, so this check has to come before the first
    // bob.
    EXPECT_FALSE(banner.HasLoopingMover()) << "the banner comes in as a change of its own";
    const auto bobbing = [&] { return banner.HasLoopingMover(); };
    RunUntil(bobbing, "a bob");
    RunUntil([&] { return !bobbing(); }, "the bob's end");
    EXPECT_EQ(banner.LocalScale().x, 1) << "the bob ends where it began";
    // The move is made in the middle of a bob; between two bobs the last check would hold even if
    // the move stopped nothing.
    RunUntil(bobbing, "the next bob");
    TapMarker();
    RunFrames();
    EXPECT_FALSE(banner.HasLoopingMover()) << "a move stops the bob";
}

// Builds a small sign by hand, a fading group and a button under one parent, and hands it to an
// appendage on the node that holds the tutorial. The group's alpha tells the state: 0 is hidden, 1
// is fully shown.
TEST_F(Tutorials, ALessonsLevelUpSignShowsOnceItsGameIsDeclaredWonUntilThePlayerGoesOn) {
    RunSeconds(1);
    Engine::Node& place = Engine::Node::Create("LevelUp");
    Engine::Node& signNode = Engine::Node::Create("Sign", place);
    auto& group = signNode.Add<Engine::CanvasGroup>();
    group.alpha = 0;
    Fader& sign = signNode.Add<Fader>();
    Engine::Button& next = Engine::Node::Create("Next", place).Add<Engine::Button>();
    // The appendage is added to this same node, so the test means nothing unless the tutorial is
    // found there.
    ASSERT_NE(NodeAt("Sowing").Find<Tutorial>(), nullptr);
    NodeAt("Sowing").Add<LevelUpAppendage>().levelUpSign = sign;

    Challenge(1);
    for (int step = 0; step < 3; ++step) {
        TapMarker();
        AwaitTurn();
    }
    ASSERT_EQ(Play("autoplay").substr(0, 3), "won");
    RunUntil([&] { return group.alpha == 1; }, "the level-up sign", 15);
    next.Click();
    RunSeconds(1);
    EXPECT_EQ(group.alpha, 0);
}

TEST_F(Tutorials, AStepThatSetsTheBoardMovesTheStonesThereInSight) {
    Challenge(3);
    TapMarker();
    AwaitTurn();
    // Two stones of the pit that the step sows have gone across, and one more has come there.
    Slot& sown = At<Slot>("Human/Row/Pit2");
    Slot& across = At<Slot>("Opponent/Row/Pit5");
    const auto set = [](Slot& slot, int amount) { slot.player->slotPopulator->SetPopulation(slot, amount); };
    set(sown, 1);
    set(across, 6);
    // The first of these three stones is expected to leave the board and the other two to cross,
    // so they are noted before the step rearranges the pits.
    const auto newest = across.aggregate->GetBalls(3);
    const Ref<Ball> leaver = newest.front();
    const std::vector<Ref<Ball>> travellers(newest.begin() + 1, newest.end());

    // The step wants 3 stones in both pits. The sown pit goes from 1 to 3 and lacks two, the other
    // goes from 6 to 3 and has three too many: two cross, and one is left over. No frame runs
    // before the checks, so they see the stones just as they set out.
    NodeAt("CaptureLesson").Find<Tutorial>()->CurrentStep().OverrideAmounts();
    EXPECT_EQ(sown.GetNumberOfBalls(), 3);
    EXPECT_EQ(across.GetNumberOfBalls(), 3);
    EXPECT_EQ(sown.ballNumber->GetText(), "3");
    for (const auto& stone : travellers) {
        EXPECT_EQ(stone->GetNode().FindAbove<Slot>(), &sown) << "a stone came from nowhere";
        // The stone already belongs to the new pit while its mover is still on the way, which is
        // what makes the change visible as a movement.
        EXPECT_FALSE(stone->mover->IsAtTarget()) << "a stone jumped";
    }
    EXPECT_FALSE(leaver->GetNode().IsActiveInScene()) << "the stone too many stayed";
}

TEST_F(Tutorials, ALessonThatIsGivenUpLeavesNothingToTheNextGame) {
    Play("level 4");
    Challenge(1);
    // These two checks show that the lesson really changed the rules and the rank limit; without
    // them the checks after the second game could pass for nothing.
    EXPECT_FALSE(Table::GetBoard().ruleManager->GetRule<CaptureRule>()->IsEnabled());
    EXPECT_TRUE(Table::GetBoard().pointRankBoardManager->maxRankAffect.HasAffects());
    Table::GetDuel().QuitGame();

    Challenge(4);
    EXPECT_EQ(Target(), 30);
    EXPECT_TRUE(Table::GetBoard().ruleManager->GetRule<CaptureRule>()->IsEnabled());
    EXPECT_EQ(Human().GetScore(), 0);
    EXPECT_FALSE(Table::GetBoard().pointRankBoardManager->maxRankAffect.HasAffects());
    EXPECT_EQ(MarkerCount(), 0);
    // An ordinary pit has to answer again, where a lesson lets an unmarked one ignore the tap.
    Table(*this).PlayPit(1);
}

TEST_F(Tutorials, EachPowerupIsTaughtOnceThoughALessonWasGivenUpHalfway) {
    Play("level 7");
    // With a cleared record each kind counts as not yet taught.
    Record().tutoredPowerups.clear();
    for (const char* kind : {"swap", "incinerate", "back_one", "bomb", "vacuum"}) {
        SCOPED_TRACE(kind);
        Equip(kind);
        Challenge(6);
        TapMarker();
        // Quitting after the first tap must not record the lesson, so the next game has to show
        // its marker again.
        Table::GetDuel().QuitGame();

        Challenge(6);
        // The price is taken from the score, so the score before the powerup is used is what the
        // later one must fall below.
        const int cost = Human().GetScore();
        TapMarker();
        // Cancelling takes the lesson back a step: the marker must return, which the following tap
        // asserts.
        Play("tap \"Cancel\"");
        TapMarker();
        AwaitTurn();
        EXPECT_LT(Human().GetScore(), cost) << "the powerup was not paid for";
        Play("autoplay");
        EXPECT_EQ(Record().tutoredPowerups.back(),
                  Engine::Ref(Engine::Content().Load<Powerup>(std::string("templates/powerups/") + kind)));

        // Stock and loadout are filled again, so that a missing marker means the powerup was
        // taught and not that it was used up.
        Equip(kind);
        Challenge(6);
        EXPECT_EQ(MarkerCount(), 0);
        Table::GetDuel().QuitGame();
    }
}

TEST_F(Tutorials, TheListOfLessonsSaysThatItIsEmpty) {
    // The commands run in order, one to a line: the button is absent at first, appears once level
    // 4 is set, and opens a list that shows its note of emptiness and offers nothing to try.
    Play(
        "expect-not LessonsButton\nlevel 4\nwait 3\ntap LessonsButton\nuntil "
        "TutorialPopup/Popup/Panel/Empty\nexpect-not \"Try it\"");
}

}  // namespace
