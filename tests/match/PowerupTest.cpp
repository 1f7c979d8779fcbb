/*
 * Checks what powerups do to the stones of a two-sided board, what they cost and what can turn
 * them aside. Most tests start a duel from known counts, use a powerup through the table helper or
 * through taps scripted for Play, and compare the counts read back with a worked-out result. The
 * fixture reaches the board through static helpers, so a duel must have started before pits or
 * powerups are read. Later tests cover the challenger's own use, interrupted choices, payment and
 * inventory, and a run of games with random loadouts.
 */
#include <gmock/gmock.h>

#include <set>

#include "drive/Table.h"
#include "economy/prizes/ChallengePrizeManager.h"
#include "engine/base/Format.h"
#include "engine/base/Random.h"
#include "engine/graphics/Image.h"
#include "match/board/Ball.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Mind.h"
#include "match/board/MindPowerup.h"
#include "match/board/MoveIndex.h"
#include "match/board/PowerupStack.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "match/board/VictoryRule.h"
#include "support/GameTest.h"
#include "support/Soak.h"

namespace {

using Drive::Table;
using Engine::Content;
using Engine::Format;
using Engine::Ref;

// Each name doubles as a template's file name and as the stem of the buffs "_immunity" and
// "_block", so a new kind needs all three, and a row in kUses too.
const std::array<std::string, 5> kKinds{"swap", "incinerate", "back_one", "bomb", "vacuum"};

// Entries 0 to 5 are the human's pits and 6 the human's store; 7 to 12 are the opponent's pits and
// 13 the opponent's store. Pits 1 and 9 start empty, which the swap and vacuum cases rely on.
constexpr Table::Counts kOpening{3, 0, 2, 7, 1, 4, 10, 1, 2, 0, 4, 5, 6, 10};

/// High enough for the computer always to take its best plan.
constexpr int kFlawless = 1'000'000;

struct Use {
    std::string kind;
    /// The human's are 0 to 5, and the opponent's 7 to 12.
    int pit;
    /// With the cost still in the store.
    Table::Counts after;
};

// Pits that face each other add up to 12, so a swap on 0 trades its 3 stones for the 6 of pit 12.
// Back_one on 0 passes over the store: pit 12 goes from 6 to 9. A bomb empties its pit and adds
// one stone to its neighbours, the facing pit and that pit's neighbours, whatever it held: on 3,
// seven stones become five, and on 4, one becomes five. On 0 the stores at both edges gain
// nothing. The vacuum takes one stone from each of the ten other filled pits.
const std::vector<Use> kUses{
    {"swap", 0, {6, 0, 2, 7, 1, 4, 10, 1, 2, 0, 4, 5, 3, 10}},
    {"swap", 1, {3, 5, 2, 7, 1, 4, 10, 1, 2, 0, 4, 0, 6, 10}},
    {"incinerate", 11, {3, 0, 2, 7, 1, 4, 10, 1, 2, 0, 4, 0, 6, 10}},
    {"back_one", 3, {3, 0, 9, 0, 1, 4, 10, 1, 2, 0, 4, 5, 6, 10}},
    {"back_one", 0, {0, 0, 2, 7, 1, 4, 10, 1, 2, 0, 4, 5, 9, 10}},
    {"bomb", 3, {3, 0, 3, 0, 2, 4, 10, 1, 3, 1, 5, 5, 6, 10}},
    {"bomb", 4, {3, 0, 2, 8, 0, 5, 10, 2, 3, 1, 4, 5, 6, 10}},
    {"bomb", 0, {0, 1, 2, 7, 1, 4, 10, 1, 2, 0, 4, 6, 7, 10}},
    {"vacuum", 9, {2, 0, 1, 6, 0, 3, 10, 0, 1, 10, 3, 4, 5, 10}},
};

struct Powerups : GameTest {
    static Powerup& Template(const std::string& kind) { return Content().Load<Powerup>("templates/powerups/" + kind); }
    static Player& Human() { return *Table::GetBoard().GetPlayerControlledPlayer(); }
    static Player& Opponent() { return *Table::GetBoard().GetPseudoControlledPlayer(); }
    // Counts onward from the human's first slot, so the number matches the index into
    // Table::Counts.
    static Slot& Pit(int number) { return *Human().slots.front()->GetSlotAfter(number); }
    static Loadout Holding(const std::string& kind) { return {.powerups = {Template(kind)}}; }

    // Defines a glass stone that carries just this buff, under a content path made from the buff's
    // name. The doubled braces are Format's escape for single ones.
    static Ball& StoneWith(const std::string& buff) {
        Content().Define("test/" + buff,
                         Format("{{template: templates/stones/glass, Ball: {{buffs: [templates/buffs/{}]}}}}", buff));
        return Content().Load<Ball>("test/" + buff);
    }

    // Takes the counts by value, so the shared tables stay as they are. The cost comes out of the
    // human's store, at index 6.
    static Table::Counts Paying(Table::Counts counts, const std::string& kind) {
        counts[kPitsPerSide] -= Template(kind).cost;
        return counts;
    }

    Table table{*this};
};

// Checks the real effect twice: against the worked counts, and against the computer's model of the
// same powerup, which its planning has to be able to rely on.
TEST_F(Powerups, EachKindIsPaidForDoesWhatItsModelSaysAndKeepsTheTurn) {
    for (const auto& [kind, pit, after] : kUses) {
        SCOPED_TRACE(Format("{} on {}", kind, pit));
        table.StartDuel({.counts = kOpening, .mine = Holding(kind)});
        // The model has to act on the board as it stands before the use; built afterwards, it
        // would apply the effect a second time.
        const MindBoard model =
            MindPowerupOf(Template(kind))
                ->MindActOn(MindBoardFrom(*Human().controller, Table::GetBoard()), MoveIndexOf(Pit(pit)));

        table.UsePowerup(0, Pit(pit));

        EXPECT_EQ(Table::ReadCounts(), Paying(after, kind));
        EXPECT_TRUE(Table::MayHumanMove());
        EXPECT_FALSE(Human().powerupStack->powerups.at(0)->available);
        EXPECT_EQ(model.ToString(), MindBoardFrom(*Human().controller, Table::GetBoard()).ToString());
    }
}

// The opponent's stone carries the immunity, so the pits must stay as they opened while the
// human's store still loses the cost and the turn stays with the human.
TEST_F(Powerups, AnImmunityTurnsItsKindAsideButTheUserStillPays) {
    for (const std::string& kind : kKinds) {
        table.StartDuel(
            {.counts = kOpening, .mine = Holding(kind), .theirs = Loadout{{StoneWith(kind + "_immunity")}}});

        // Takes the kind's first row in kUses, such as pit 3 for the bomb. The result is
        // dereferenced directly, so every kind tested here must have a row.
        table.UsePowerup(0, Pit(std::ranges::find(kUses, kind, &Use::kind)->pit));

        EXPECT_EQ(Table::ReadCounts(), Paying(kOpening, kind)) << kind;
        EXPECT_TRUE(Table::MayHumanMove()) << kind;
    }

    // The last immunity in the loop was against the vacuum, so the same use in a new duel without
    // it must gather ten stones again.
    table.StartDuel({.counts = kOpening, .mine = Holding("vacuum"), .theirs = Loadout{}});
    table.UsePowerup(0, Pit(9));
    EXPECT_EQ(Pit(9).GetNumberOfBalls(), 10) << "an immunity outlived its game";
}

// The bomb goes off on pit 3 and reaches the opponent's pits 8 to 10, yet the glow is looked for
// in pit 12: the protected side lights up beyond the pits that were hit. The human's pit 0 must
// stay dark.
TEST_F(Powerups, ImmuneStonesGlowOnlyWhileTheyProtect) {
    const auto glow = [](int pit) {
        return Pit(pit).GetNode().FindBelow<Ball>()->GetNode().FindPath("Glow")->Find<Engine::Image>()->Tint().a;
    };
    Play("duel 3 0 2 7 1 4 10 1 2 0 4 5 6 10 mine powerups/bomb theirs stones/onyx\nwait 3");

    Play("tap Entry0\ntap Human/Row/Pit3\nwait 1");
    EXPECT_GT(glow(12), 0);
    EXPECT_EQ(glow(0), 0);

    RunSeconds(2);
    EXPECT_EQ(glow(12), 0);
}

// Follows one use through its stages: the badge swells while no action runs, then the powerup
// becomes the running action, its icon shows, and the effect ends with the cost paid.
TEST_F(Powerups, AChallengerAnnouncesEachKindAndThenUsesIt) {
    // After the human's pit 0, the best plan begins with the powerup.
    const std::vector<std::pair<std::string, Table::Counts>> temptations{
        {"swap", {1, 1, 1, 2, 1, 2, 5, 0, 3, 2, 0, 3, 2, 5}},
        {"incinerate", {1, 1, 3, 2, 3, 2, 5, 0, 2, 0, 2, 4, 2, 5}},
        {"back_one", {1, 1, 2, 9, 1, 2, 5, 2, 3, 0, 2, 0, 2, 5}},
        {"bomb", {1, 1, 1, 2, 0, 2, 5, 2, 0, 3, 0, 4, 2, 5}},
        {"vacuum", {1, 1, 9, 2, 1, 2, 5, 0, 0, 4, 2, 0, 2, 5}},
    };
    for (const auto& [kind, counts] : temptations) {
        SCOPED_TRACE(kind);
        table.StartDuel({.counts = counts, .skill = kFlawless, .mine = Loadout{}, .theirs = Holding(kind)});
        table.PlayPit(0);
        // Read after the human's move and before the challenger acts, so that the later difference
        // comes from the powerup alone.
        const Table::Counts before = Table::ReadCounts();

        const auto& badge = NodeAt("OpponentRow").Child(0);
        RunUntil([&] { return badge.FindPath("Look")->LocalScale().x > 1.1f; }, kind + " to be announced", 5);
        EXPECT_FALSE(Opponent().RunningAction());
        RunUntil([] { return Opponent().RunningAction().As<Powerup>() != nullptr; }, kind + " to be used", 5);
        Play("wait 0.4\nexpect OpponentUse/Icon");
        EXPECT_EQ(At<Engine::Image>("OpponentUse/Icon").sprite, Template(kind).image);

        RunUntil([] { return !Opponent().RunningAction(); }, "the end of the effect");
        // The score must have dropped by exactly the cost, while the board as a whole must differ
        // from one where nothing but the cost was paid, which proves that the effect moved stones.
        Table::Counts onlyPaid = before;
        onlyPaid.back() -= Template(kind).cost;
        EXPECT_EQ(Opponent().GetScore(), onlyPaid.back());
        EXPECT_NE(Table::ReadCounts(), onlyPaid);
        Play("wait 0.6\nexpect-not OpponentUse/Icon");
    }
}

// The plan is to move the 2 stones of pit 12 into the empty pit 11. The human's moss keeps them
// where they are, so a plan followed blindly would next sow from a pit with nothing in it.
TEST_F(Powerups, AChallengerPlansAnewWhenAnImmunityLeavesItsNextPitEmpty) {
    // Its best plan takes the stones of its last pit back into an empty one, and sows them from there.
    table.StartDuel({.counts = Table::Counts{1, 1, 2, 9, 1, 2, 5, 2, 3, 0, 2, 0, 2, 5},
                     .skill = kFlawless,
                     .mine = Loadout{{Content().Load<Ball>("templates/stones/moss")}},
                     .theirs = Holding("back_one")});

    table.PlayPit(0);
    RunUntil(Table::MayHumanMove, "the challenger's move", 20);

    // The powerup is spent although it was turned aside, and the turn comes back through a move
    // that was really made.
    EXPECT_FALSE(Opponent().powerupStack->powerups.at(0)->available);
    EXPECT_GT(Opponent().GetResults().movesMade, 0);
}

TEST_F(Powerups, AChoiceEndsByCancellingOrByAMove) {
    table.StartDuel({.counts = kOpening, .mine = Holding("vacuum")});

    // The vacuum marks the empty pit 1 as a target but not pit 0, which holds stones. After the
    // cancel, a tap on the pit that was marked must change nothing.
    Play(R"(tap Entry0
            expect Human/Row/Pit1/Sign
            expect-not Human/Row/Pit0/Sign
            wait 0.5
            tap "Cancel"
            wait 1
            expect-not Sign
            tap Human/Row/Pit1
            wait 1)");
    EXPECT_EQ(Table::ReadCounts(), kOpening);

    // Playing pit 0 while a target is being chosen drops the choice. The entry stays in the bar
    // unspent, and tapping it straight after the move opens no new choice.
    Play("tap Entry0\npit 0\nexpect-not Sign\nexpect Entry0\ntap Entry0\nexpect-not Aiming");
    EXPECT_TRUE(Human().powerupStack->powerups.at(0)->available);
}

// Waits for the turn to pass and then to come back, since a choice left open could show again once
// the human may move.
TEST_F(Powerups, ATimeOutEndsAChoice) {
    table.StartDuel({.counts = kOpening, .tags = GameTag::TimedTurns, .mine = Holding("incinerate")});
    Play("tap Entry0\nexpect Aiming");

    RunUntil([] { return Opponent().HasCurrentTurn(); }, "the time-out");
    RunUntil(Table::MayHumanMove, "the opponent's move");

    Play("expect-not Aiming\nexpect-not Sign");
    EXPECT_TRUE(Human().powerupStack->powerups.at(0)->available);
}

// The counterpart is the hold in the inventory test below, where owned bombs do bring up their
// name.
TEST_F(Powerups, AHoldOnOneThatWasNeverOwnedShowsNothing) {
    Play(R"(duel mine powerups/vacuum
            wait 0.6
            expect "x0"
            hold Entry0 1
            wait 0.6
            expect-not "Vacuum")");
}

// Incinerate takes the store from 4 to 2. The bomb is tapped twice, first refused and later
// accepted, which shows that the running effect held it back and not its price.
TEST_F(Powerups, TheBarRefusesWhatCannotBePaidOrMustWait) {
    Play(R"(duel 3 0 2 7 1 4 4 1 2 0 4 5 6 0 mine powerups/incinerate,powerups/bomb,powerups/swap
            tap Entry0
            tap Human/Row/Pit0
            wait 0.8
            tap Entry1
            expect-not Aiming   # the flame still burns
            wait 2
            tap Entry2
            expect-not Aiming   # two stones are left, and it costs three
            tap Entry1
            expect Aiming)");
}

TEST_F(Powerups, AUseIsTakenFromTheInventoryAndARechargeIsChargedOnce) {
    // Read first, so that the check below depends on the difference and not on what the account
    // started with.
    const int coins = std::stoi(Play("balance coin"));
    Play(R"(give powerups/bomb 3
            duel 3 0 2 7 1 4 10 1 2 0 4 5 6 10 mine powerups/bomb
            hold Entry0 1
            until "Bomb"
            back
            wait 1
            powerup 0 0
            expect "x2"
            pit 5
            until Entry0/Look/Price
            expect "Refill")");
    RunUntil(Table::MayHumanMove, "the human's turn");
    table.TapPit(3);

    // The first tap recharges, and the second follows at once and must not charge again. The
    // expected balance is therefore one recharge price lower.
    Play(Format("tap Entry0\ntap Entry0\nexpect-not Entry0/Look/Price\nbalance coin {}",
                coins - Template("bomb").rechargeCurrencyAmount.IntValue()));
    EXPECT_TRUE(Human().powerupStack->powerups.at(0)->available);

    // Three bombs were given and one was used. Two must remain, so the recharge was paid in coins
    // and took nothing from the inventory.
    Play("restart\nbalance powerups/bomb 2");
}

TEST_F(Powerups, AForfeitDropsTheStepsThatWereStillToCome) {
    table.StartDuel({.counts = kOpening, .mine = Holding("back_one")});
    Play("tap Entry0\ntap Human/Row/Pit3\nwait 0.8");

    // Quits while the effect is under way but before the stones have moved. Had its remaining
    // steps run in the next three seconds, pit 3 would have lost its 7 stones to pit 2.
    Table::GetDuel().QuitGame();
    RunSeconds(3);

    EXPECT_EQ(Pit(3).GetNumberOfBalls(), 7);
}

// Pits 0 and 12 are both empty, so the swap trades nothing for nothing and back_one has nothing to
// carry. An effect that waited for a stone to arrive would never give the turn back.
TEST_F(Powerups, AnEffectThatMovesNothingCompletes) {
    for (const char* kind : {"swap", "back_one"}) {
        table.StartDuel({.counts = Table::Counts{0, 4, 4, 4, 4, 4, 9, 4, 4, 4, 4, 4, 0, 9}, .mine = Holding(kind)});

        Human().ActivatePowerup(*Human().powerupStack->powerups.at(0), MoveIndexOf(Pit(0)));

        RunUntil(Table::MayHumanMove, kind, 3);
    }
}

TEST_F(Powerups, EachGameChoosesItsStackAndABlockLastsThroughTheRounds) {
    table.StartDuel({.tags = GameTag::Challenge});
    EXPECT_TRUE(Human().powerupStack.As<RandomPowerupStack>());
    table.StartDuel({.tags = GameTag::Challenge | GameTag::RoundBased,
                     .mine = Holding("bomb"),
                     .theirs = Loadout{{StoneWith("bomb_block")}}});
    EXPECT_FALSE(Human().powerupStack.As<RandomPowerupStack>());
    // Kept to tell the rounds apart: the reference empties when the first round's powerup is gone,
    // and the wait below looks for that and for a successor in its place.
    const Ref<Powerup> firstDraw = Human().powerupStack->powerups.at(0);
    EXPECT_FALSE(firstDraw->available);

    Table::GetBoard().ruleManager->GetRule<VictoryRule>()->ForceWin();
    RunUntil([&] { return !firstDraw && Human().powerupStack->powerups.at(0); }, "the second round's draw");

    EXPECT_FALSE(Human().powerupStack->powerups.at(0)->available);
    // A blocked powerup is shown with another image than its template's, in the second round as
    // well.
    EXPECT_NE(Human().powerupStack->powerups.at(0)->GetInGameImage(), Template("bomb").image);
}

// A bonus that stacked would give more than 125 in the second game, and one that was left behind
// would still raise the 100 in the third.
TEST_F(Powerups, TheCoinBonusNeitherStacksNorOutlivesALostGame) {
    const auto& coins = Engine::FindInScene<ChallengePrizeManager>()->coinAffectSet;
    for (int game = 0; game < 2; ++game) {
        Play("duel mine stones/sunstone");
        EXPECT_EQ(coins.Pass(100), 125);
    }

    Play("duel mine stones/glass");

    EXPECT_EQ(coins.Pass(100), 100);
}

/// Notes which side used which kinds.
struct UseLog : Engine::Tracked, Player::ActionInitiatedListener {
    // Actions of other types fail the cast and are passed over. The names go into sets, so using a
    // kind repeatedly counts once.
    void OnActionInitiated(PlayerActionIndex index) override {
        if (const auto powerup = index.playerAction.As<Powerup>()) {
            (index.player->IsPlayerControlled() ? mine : theirs).insert(powerup->powerupName);
        }
    }

    std::set<std::string> mine;
    std::set<std::string> theirs;
};

TEST_F(Powerups, GamesWithAnyLoadoutsComeToAnEnd) {
    const int games = SoakRounds(5);
    // Lives as long as the test, so an error logged during any of the games fails it, even if that
    // game comes to its end.
    const Engine::Log::Subscription failures([](Engine::Log::Level level, std::string_view line) {
        EXPECT_FALSE(level == Engine::Log::Level::Error || line.starts_with("Logged AI Failure")) << line;
    });
    UseLog used;
    Human().AddActionInitiatedListener(used);
    Opponent().AddActionInitiatedListener(used);
    std::vector<Ref<Ball>> buffed;
    for (const std::string& kind : kKinds) {
        buffed.insert(buffed.end(), {StoneWith(kind + "_immunity"), StoneWith(kind + "_block")});
    }
    // The player's loadout is saved, so it can hold only the game's own stones.
    std::vector<Ref<Ball>> ownStones;
    for (const char* name : {"tide", "ember", "moss", "onyx", "storm", "coral", "frost", "comet", "sunstone"}) {
        ownStones.emplace_back(Content().Load<Ball>(Format("templates/stones/{}", name)));
    }
    // The upper bound is the size itself, so the index stays in range because Integer leaves that
    // bound out.
    const auto any = [](const auto& choices) { return choices[Engine::Random::Integer(0, std::ssize(choices))]; };
    // Three separate draws, so a hand can hold the same kind more than once.
    const auto anyThree = [&] {
        return PowerupStack::Powerups{Template(any(kKinds)), Template(any(kKinds)), Template(any(kKinds))};
    };

    for (int game = 0; game < games; ++game) {
        // Skill cycles through 50, 150, 250 and 350, the autoplay strength below through 50, 150
        // and 250, and each fifth game is played in rounds. The cycles of 4, 3 and 5 line up again
        // only after 60 games.
        table.StartDuel({.skill = 50 + game % 4 * 100,
                         .tags = game % 5 == 4 ? GameTag::Challenge | GameTag::RoundBased : GameTag::Challenge,
                         .mine = Loadout{{any(ownStones)}, anyThree()},
                         .theirs = Loadout{{any(buffed)}, anyThree()}});
        table.Autoplay(50 + game % 3 * 100);
    }

    // One kind of the five may be missing, since the hands are drawn at random.
    EXPECT_GE(used.mine.size(), 4);
    EXPECT_GE(used.theirs.size(), 4);
}

// In order, 5 doubles to 10, gains 3 and doubles to 26. Removing an equal but separate modifier
// does nothing, and removing the shared one drops just its first entry: 5 + 3 = 8, doubled, is 16.
// The override then replaces whatever came before it.
TEST(Affect, ModifiersApplyInOrderAndAreRemovedByIdentity) {
    using Modifier = Affect<float>;
    const auto twice = Modifier::Create(2, Modifier::Multiply);
    Modifier::Set set;
    for (const auto& each : {twice, Modifier::Create(3, Modifier::Add), twice}) {
        set.AddAffect(each);
    }
    EXPECT_EQ(set.Pass(5), 26);

    set.RemoveAffect(Modifier::Create(2, Modifier::Multiply));
    set.RemoveAffect(twice);
    EXPECT_EQ(set.Pass(5), 16);

    set.AddAffect(Modifier::Create(7, Modifier::Override));
    EXPECT_EQ(set.Pass(5), 7);
}

}  // namespace
