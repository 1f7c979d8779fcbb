/*
 * Plays duels on the real table and checks the rules, turns, timers, sounds, lights and results.
 * Positions are 14 counts, the human's six pits and store and then the opponent's, set either by a
 * Play script or through StartDuel. Tests act by tapping pits, forcing a decision or quitting, let
 * frames run, and read the board, the turn manager or the game history. At the end, whole games
 * are played with ModelCheck listening, which predicts each sowing from the rules model and
 * compares it with the table when the next turn starts.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "drive/Table.h"
#include "drive/Targets.h"
#include "engine/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/Sprite.h"
#include "game/match/hud/AnnouncerHUDManager.h"
#include "match/ai/AIController.h"
#include "match/board/Ball.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Mind.h"
#include "match/board/MoveIndex.h"
#include "match/board/Profile.h"
#include "match/board/PseudoController.h"
#include "match/board/RoundBoardManager.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "match/board/TimedTurnsBoardManager.h"
#include "match/board/TurnBoardManager.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "support/GameTest.h"
#include "support/Soak.h"

namespace {

using Drive::Table;
using Engine::Ref;

struct Match : GameTest {
    // Holds the last finished game, so it is read after the end of the game in question.
    static const std::vector<GameResults>& History() { return GameModeManager::Instance()->gameHistory; }
    // Static so that ModelCheck, which is not a fixture, can ask for the victory target too.
    static VictoryRule& Victory() { return *Table::GetBoard().ruleManager->GetRule<VictoryRule>(); }

    void RunToTheEnd() { RunUntil(Table::IsOver, "the end of the game", 200); }

    Table table{*this};
};

TEST_F(Match, SowingCapturesAndFreeTurnsFollowTheRules) {
    // Pairs a position and move with the board and turn expected after it. Four stones from pit 2
    // end in the store and give a free turn. One stone from pit 0 into empty pit 1 captures itself
    // and the 5 opposite, 6 in all, but stays put when the opposite pit is empty. Ending in an
    // empty pit of the opponent's captures nothing. Thirteen stones skip the opponent's store,
    // which keeps its 5, and end in the pit they left, taking 1 + 1 to make a store of 3.
    const std::pair<const char*, const char*> cases[] = {
        {"4 4 4 4 4 4 0 4 4 4 4 4 4 0\npit 5", "4 4 4 4 4 0 1 5 5 5 4 4 4 0 opponent"},
        {"4 4 4 4 4 4 0 4 4 4 4 4 4 0\npit 2", "4 4 0 5 5 5 1 4 4 4 4 4 4 0 me"},
        {"1 0 4 4 4 4 0 4 4 4 4 5 4 0\npit 0", "0 0 4 4 4 4 6 4 4 4 4 0 4 0 opponent"},
        {"1 0 4 4 4 4 0 4 4 4 4 0 4 0\npit 0", "0 1 4 4 4 4 0 4 4 4 4 0 4 0 opponent"},
        {"1 1 1 1 1 2 0 0 4 4 4 4 4 0\npit 5", "1 1 1 1 1 0 1 1 4 4 4 4 4 0 opponent"},
        {"13 1 1 1 1 1 0 1 1 1 1 1 0 5\npit 0", "0 2 2 2 2 2 3 2 2 2 2 2 0 5 opponent"},
    };
    for (const auto& [script, board] : cases) {
        EXPECT_EQ(Play(std::string("duel ") + script + "\nboard"), std::string("board ") + board + "\n");
    }
}

// A swipe across the table is noted in the log, and the pits under it neither sow nor change.
TEST_F(Match, ASwipeOverTheTableIsNotedAndSowsNothing) {
    std::mutex mutex;
    int drags = 0;
    // Declared after the mutex and the counter, so the subscription ends before the things its
    // callback uses are destroyed.
    const Engine::Log::Subscription listening([&](Engine::Log::Level /*level*/, std::string_view line) {
        if (line.find("Dragging") != std::string_view::npos) {
            const std::scoped_lock lock(mutex);
            ++drags;
        }
    });
    Play("duel\nwait 1");
    const std::string before = Play("board");
    Play("drag Board/Cloth 400 0\nwait 1");
    EXPECT_EQ(Play("board"), before);
    // The sink hears the lines on the log's own thread.
    for (int tries = 0; tries < 200; ++tries) {
        // The lock lasts for the if statement and is released before the sleep, which lets the
        // log's thread in to count.
        if (const std::scoped_lock lock(mutex); drags > 0) {
            break;
        }
        // Up to 200 waits of 10 milliseconds give the line about two seconds to arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::scoped_lock lock(mutex);
    EXPECT_GT(drags, 0);
}

TEST_F(Match, TheTableComesOnShowingTheChallengerAlready) {
    Play("level 5\nwait 1\ntap Level5\nuntil \"Play\"\nwait 1\ntap \"Play\"");
    const PlayerAvatarSet& stage = AvatarManager::Instance()->Stage();
    int framesShown = 0;
    RunUntil(
        [&] {
            // The condition doubles as an observer: at every evaluation it checks whom the visible
            // stage shows, not just who is there at the end.
            if (stage.GetNode().IsActiveInScene()) {
                ++framesShown;
                const auto shown = stage.ShowingOnePlayerAvatar();
                EXPECT_TRUE(shown && shown->HasAvatar(*Table::GetDuel().opponent->profile))
                    << "the stage showed someone else on frame " << framesShown;
            }
            return Table::GetDuel().inGame && Table::MayHumanMove();
        },
        "the first turn");
    // If the stage had never been visible, the check inside the loop would not have run at all.
    EXPECT_GT(framesShown, 0);
}

TEST_F(Match, EachWayOfWinningEndsTheGameWithCappedScores) {
    struct Case {
        const char* script;
        bool humanWins;
        int winnerScore;
        int loserScore;
    };
    // The first capture brings 29 + 6 = 35, shown as 30. In the next two the last stone leaves the
    // human's row empty, and the larger store wins: 20 against 18, then 4 against 18, with the
    // opponent's stones in the pits not counted. In the fourth both are past the target, the 33
    // beats the 30, and both are shown as 30. The last lowers the winning lead to 1, so a single
    // stone in the store decides it.
    const Case cases[] = {
        {"duel 1 0 1 1 1 1 29 4 4 4 4 5 4 12\npit 0", true, 30, 12},
        {"duel 0 0 0 0 0 1 19 4 4 4 4 4 4 18\npit 5", true, 20, 18},
        {"duel 0 0 0 0 0 1 3 4 4 4 4 4 4 18\npit 5", false, 18, 4},
        {"duel 1 1 1 1 1 1 30 4 4 4 4 4 4 33", false, 30, 30},
        {"duel 1 1 1 1 1 1 0 4 4 4 4 4 4 0\nset Victory VictoryRule.victoryBallDifferenceAmount 1\npit 5", true, 1, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.script);
        Play(each.script);
        ASSERT_TRUE(Table::IsOver());
        EXPECT_EQ(History().back().winner.profile->IsLocalPlayer(), each.humanWins);
        EXPECT_EQ(History().back().winner.score, each.winnerScore);
        EXPECT_EQ(History().back().losers.at(0).score, each.loserScore);
    }
}

TEST_F(Match, TheResultPagesGiveTheFinalScoreWithThePlayersOwnFirst) {
    Play("duel 1 0 1 1 1 1 29 4 4 4 4 5 4 12\npit 0\nuntil Victory/Next\nexpect \"30 : 12\"");
    // Here the opponent wins with 20, yet the human's 12 still comes first.
    Play("duel 1 0 1 1 1 1 12 4 4 4 4 5 4 20\ncall Duel GameMode.QuitGame\nuntil Loss/Rematch\nexpect \"12 : 20\"");
}

TEST_F(Match, AWinByAnEmptyRowSoundsForTheSideThatWon) {
    struct Case {
        Table::Counts counts;
        const char* heard;
        const char* unheard;
    };
    // The same move empties the human's row in both cases; the store decides the winner, with 20
    // against 18 and then 4 against 18.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 1, 19, 4, 4, 4, 4, 4, 4, 18}, "round_won", "round_lost"},
        {{0, 0, 0, 0, 0, 1, 3, 4, 4, 4, 4, 4, 4, 18}, "round_lost", "round_won"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.heard);
        table.StartDuel({.counts = each.counts});
        table.TapPit(5);
        std::set<std::string> sounds;
        // A sound may be short, so the sources are sampled after each step and everything heard is
        // collected. Looking once at the end could miss it.
        for (int frame = 0; frame < 200; ++frame) {
            RunFrames();
            for (const auto& source : NodeAt("GameSFX").FindAll<Engine::AudioSource>()) {
                if (source->IsPlaying()) {
                    sounds.insert(source->clip->Name());
                }
            }
        }
        EXPECT_TRUE(sounds.contains(each.heard));
        EXPECT_FALSE(sounds.contains(each.unheard));
    }
}

TEST_F(Match, ATieTopsUpBothRowsAlikeAndPlayGoesOn) {
    Play("duel 0 0 0 0 0 1 9 0 0 0 0 0 0 10");  // The opponent's row is empty, and it leads.
    ASSERT_TRUE(Table::IsOver());
    Play("duel 0 0 0 0 0 0 10 0 0 0 0 0 0 10");
    ASSERT_TRUE(Table::MayHumanMove());
    // A snapshot of the position, in which the two rows can be compared as lists.
    const BoardDesign design(Table::GetBoard());
    EXPECT_EQ(design.playerSlotDesigns[0].slotDesign.slots, design.playerSlotDesigns[1].slotDesign.slots);
    // Two rows left empty would also be equal, so this shows that stones were really added.
    EXPECT_GT(Table::GetBoard().players[0]->GetNumberOfBalls(), 0);
}

TEST_F(Match, ARoundBasedGameAlternatesTheOpenerAndEndsAtTwoWins) {
    table.StartDuel({.tags = GameTag::Challenge | GameTag::RoundBased});
    const TurnBoardManager& turns = *Table::GetBoard().turnManager;
    // Decides the round and tells whether the human opens the next. It waits first for the active
    // player to be cleared and then for a new one, since the old player would satisfy the second
    // condition at once.
    const auto openerAfter = [&](void (VictoryRule::*decide)()) {
        (Victory().*decide)();
        RunUntil([&] { return !turns.activePlayer; }, "the reset");
        RunUntil([&] { return static_cast<bool>(turns.activePlayer); }, "the next round");
        return turns.activePlayer->IsPlayerControlled();
    };
    // The opponent opens the second round and the human the third. With one win each the third is
    // the final round, and the human's second win ends the game.
    EXPECT_FALSE(openerAfter(&VictoryRule::ForceWin));
    EXPECT_TRUE(openerAfter(&VictoryRule::ForceLose));
    Play("expect \"Final round\"");
    Victory().ForceWin();
    RunToTheEnd();
    EXPECT_TRUE(History().back().winner.profile->IsLocalPlayer());
}

TEST_F(Match, WhatARoundLeavesAloneIsNamedByClass) {
    // One excluded name is a known class and the other is not. Defining the content raises no
    // error here; loading it must fail and name the unknown one.
    Engine::Content().Define("rounds",
                             "name: A\nRoundBoardManager: {recycleExclusions: [PointRankBoardManager, Nothing]}");
    EXPECT_THAT([] { Engine::Content().LoadObject("rounds"); },
                testing::ThrowsMessage<Engine::ContentError>(testing::HasSubstr("names no class: Nothing")));
}

// The human never taps, so each of its turns runs out while the opponent keeps playing. The third
// such turn ends the game, with no move made by the side that forfeits.
TEST_F(Match, TheThirdTimeOutForfeits) {
    table.StartDuel({.skill = 0, .tags = GameTag::Challenge | GameTag::TimedTurns});
    RunToTheEnd();
    EXPECT_TRUE(History().back().isForfeited);
    EXPECT_EQ(History().back().forfeiter->movesMade, 0);
    // The history holds the turns of both sides, so the human's are picked out.
    EXPECT_EQ(std::ranges::count_if(Table::GetBoard().turnManager->turnHistory, &Player::IsPlayerControlled), 3);
}

TEST_F(Match, NobodyTimesOutBetweenRounds) {
    table.StartDuel({.tags = GameTag::Challenge | GameTag::RoundBased | GameTag::TimedTurns});
    const auto& timer = *Engine::FindInScene<TimedTurnsBoardManager>();
    const TurnBoardManager& turns = *Table::GetBoard().turnManager;
    // Stops 0.2 seconds short of the time-out, so a clock that kept running between the rounds
    // would expire there and use up one of the ignored turns.
    RunSeconds(timer.timePerTurn - 0.2f);
    Victory().ForceWin();
    RunUntil([&] { return !turns.activePlayer; }, "the reset");
    RunUntil([&] { return static_cast<bool>(turns.activePlayer); }, "the next round");
    EXPECT_EQ(timer.GetIgnoredTurnsRemaining(), timer.maxIgnoredTurns);
}

TEST_F(Match, AForfeitBeforeTheStartIsAnnouncedIsIgnored) {
    table.StartDuel({});
    Table::GetDuel().QuitGame();
    RunSeconds(3);
    // Launched directly so that the quit below can come as soon as the duel is in game, before its
    // start has been announced.
    GameModeManager::Instance()->LaunchGameMode<Duel>(GameTag::Challenge);
    RunUntil([] { return Table::GetDuel().inGame; }, "the launch");
    Table::GetDuel().QuitGame();
    EXPECT_TRUE(Table::GetDuel().inGame);
}

TEST_F(Match, TheComputerPlansAgainWhenItsPitIsEmptiedWhileItThinks) {
    // The computer's single choice is its first pit with 2 stones, so that is the move it must be
    // planning.
    table.StartDuel({.counts = {{1, 4, 4, 4, 4, 4, 0, 2, 0, 0, 0, 0, 0, 0}}});
    const Player& computer = *Table::GetBoard().GetPseudoControlledPlayer();
    table.TapPit(0);
    RunUntil([&] { return computer.HasCurrentTurn(); }, "the computer's turn");
    RunSeconds(0.3f);
    Aggregate& planned = *computer.slots[0]->aggregate;
    // Moves the two stones one pit further while the computer is thinking, which leaves its
    // planned pit empty. The new plan sows from the second pit to the fourth, which is empty, and
    // captures 1 + 4 = 5 from opposite.
    planned.TransferToAggregate(*computer.slots[1]->aggregate, planned.GetBalls(), 0);
    RunUntil(Table::MayHumanMove, "the computer's move");
    EXPECT_EQ(Play("board"), "board 0 5 0 4 4 4 0 0 0 1 0 0 0 5 me\n");
}

TEST_F(Match, PlainStonesComeInMixedColoursAndKeepThemWhenSown) {
    // Maps each stone to the sprite it wears, keyed by the stone itself, so the later comparison
    // follows single stones wherever they were sown.
    const auto looks = [] {
        std::map<const Ball*, const Engine::Sprite*> seen;
        for (const Ref<Ball>& ball : Engine::FindAllInScene<Ball>()) {
            seen[ball.Get()] = ball->GetNode().FindPath("Look")->Find<Engine::Image>()->sprite.Get();
        }
        return seen;
    };
    table.StartDuel({});
    const auto before = looks();
    std::set<const Engine::Sprite*> colours;
    for (const auto& [ball, sprite] : before) {
        colours.insert(sprite);
    }
    EXPECT_GT(colours.size(), 1);
    table.PlayPit(2);
    // Equal maps mean the same stones with the same sprites; one stone added, lost or recoloured
    // would break this.
    EXPECT_EQ(looks(), before);
}

TEST_F(Match, OnlyThePitsThatCanBeSownAreLit) {
    using testing::ElementsAre;
    const auto lit = [] {
        std::vector<bool> shown;
        for (int pit = 0; pit < 6; ++pit) {
            const Engine::Image& glow = *Drive::NodeAt(Engine::Format("NearHollows/Lit{}", pit)).Find<Engine::Image>();
            // Visibility depends on the image's own alpha multiplied by its tint, so a glow faded
            // out by either counts as dark.
            shown.push_back(glow.color.a * glow.Tint().a > 0.5f);
        }
        return shown;
    };
    table.StartDuel({.counts = {{0, 4, 0, 4, 0, 4, 0, 4, 4, 4, 4, 4, 4, 0}}});
    // Gives the glow half a second to fade in before it is read.
    RunSeconds(0.5f);
    EXPECT_THAT(lit(), ElementsAre(false, true, false, true, false, true));
    // Four stones from pit 1 end in pit 5, short of the store, so the turn passes and all the
    // lights must go out.
    table.TapPit(1);
    RunSeconds(1);
    EXPECT_THAT(lit(), testing::Each(false));
    RunUntil(Table::MayHumanMove, "the human's next turn");
    RunSeconds(0.5f);
    // The opponent's move is not known beforehand and may have dropped stones in this row, so the
    // expectation is taken from the table as it is now.
    std::vector<bool> sowable;
    sowable.reserve(6);
    for (int pit = 0; pit < 6; ++pit) {
        sowable.push_back(Table::ReadCounts()[pit] > 0);
    }
    EXPECT_EQ(lit(), sowable);
}

TEST_F(Match, AnnouncementsOnOneDisplayFollowEachOther) {
    table.StartDuel({});
    auto& announcer = *Engine::FindInScene<AnnouncerHUDManager>();
    const auto display = announcer.GetNode().FindBelow<AnnouncementDisplay>();
    // Both are announced with no frame between them, so the second has to wait while the first is
    // on the display.
    for (const char* text : {"First", "Second"}) {
        announcer.Announce({{}, display, text, Mercantile::CurrencyAmount::Null});
    }
    Play("until \"First\"\nexpect-not \"Second\"\nuntil \"Second\"");
    RunUntil([&] { return !display->IsAnnouncing(); }, "the end of the announcements");
}

TEST_F(Match, AForfeitAtAnyMomentOfACaptureLeavesNothingForTheNextGame) {
    // The move sows two stones and then captures 1 + 6 from the pit opposite. The four delays are
    // meant to cut it off at different points between the tap and the capture.
    for (const float delay : {0.1f, 0.7f, 1.2f, 1.8f}) {
        table.StartDuel({.counts = {{2, 1, 0, 4, 4, 4, 0, 4, 4, 4, 6, 4, 4, 0}}});
        table.TapPit(0);
        RunSeconds(delay);
        Table::GetDuel().QuitGame();
        // Clears the game straight after the quit, without waiting for the results. The next duel
        // starts from a known position, so a stone or a pending capture left over would show in
        // its counts.
        Table::GetDuel().RecycleGame();
        EXPECT_EQ(Play("duel 4 4 4 4 4 4 0 4 4 4 4 4 4 0\npit 2\nwait 3\nboard"),
                  "board 4 4 0 5 5 5 1 4 4 4 4 4 4 0 me\n");
    }
}

// Counts the ends of games that are announced to listeners.
struct EndCount : Engine::Tracked, GameModeManager::GameModeListener {
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override { ++ends; }

    int ends = 0;
};

TEST_F(Match, AGameEndsOnceWhateverComesDuringTheVictorySequence) {
    table.StartDuel({});
    EndCount count;
    GameModeManager::Instance()->AddGameModeListener(count);
    Victory().ForceWin();
    // This and the two quits follow the win with no frame in between, so they arrive while the win
    // is still being played out. The ten seconds afterwards give a second ending time to show up.
    Victory().ForceLose();
    Table::GetDuel().QuitGame();
    Table::GetDuel().QuitGame();
    RunSeconds(10);
    EXPECT_EQ(count.ends, 1);
}

TEST_F(Match, TheHistoryHoldsTheLastGameAndLetsTheEarlierGoWithTheirPrizes) {
    // Weak pointers watch the prizes without keeping them alive; they expire when the last owner
    // has let go.
    std::vector<std::weak_ptr<Prize>> earlierPrizes;
    std::string earlierId;
    for (int game = 0; game < 3; ++game) {
        table.StartDuel({});
        Victory().ForceWin();
        RunToTheEnd();
        ASSERT_EQ(History().size(), 1U);
        EXPECT_NE(History().back().gameId, earlierId);
        earlierId = History().back().gameId;
        ASSERT_FALSE(History().back().prizes.empty());
        // The third game's prizes are left out because the history still holds that game.
        if (game < 2) {
            earlierPrizes.insert(earlierPrizes.end(), History().back().prizes.begin(), History().back().prizes.end());
        }
    }
    EXPECT_TRUE(std::ranges::all_of(earlierPrizes, &std::weak_ptr<Prize>::expired));
}

TEST_F(Match, TappingOnEveryFrameMakesOneMoveATurn) {
    // The stone from pit 0 lands in pit 1, which already holds one, so there is neither a capture
    // nor a free turn and the human's turn ends with this move.
    table.StartDuel({.counts = {{1, 1, 4, 4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 0}}});
    const Player& human = *Table::GetBoard().GetPlayerControlledPlayer();
    table.TapPit(0);
    RunUntil(
        [&] {
            // Taps a second pit that could be sown, over and over while the first move is still
            // running.
            human.slots[1]->OnTap();
            return !human.HasCurrentTurn();
        },
        "the opponent's turn");
    EXPECT_EQ(human.GetResults().movesMade, 1);
}

TEST_F(Match, TheComputersMovesPassTheGateOfATap) {
    table.StartDuel({.counts = {{4, 4, 4, 4, 4, 4, 0, 4, 4, 4, 4, 4, 4, 0}}});
    Board& board = Table::GetBoard();
    Player& human = *board.GetPlayerControlledPlayer();
    Player& computer = *board.GetPseudoControlledPlayer();
    TurnBoardManager& turns = *board.turnManager;
    auto& controller = *computer.controller.As<PseudoController>();
    table.PlayPit(0);
    // A pending switch of turns would itself shut the gate, so the test waits until none is due.
    RunUntil([&] { return computer.HasCurrentTurn() && !turns.nextFramePlayer; }, "the computer's turn");

    // Its turn has just begun, and it thinks for a frame at least before it acts.
    const Table::Counts before = Table::ReadCounts();
    const MoveIndex full{board.IndexOf(computer), 2};
    // Each entry shuts the gate in one way. The loop asks for the same move behind it, then
    // cancels the switch and enables the pits again, so that the next entry is tested on its own.
    const std::pair<const char*, std::function<void()>> shut[] = {
        {"a switch of turns is due", [&] { turns.SetPlayerTurn(human); }},
        {"its pits are disabled", [&] { computer.DisableSlots(); }},
    };
    for (const auto& [reason, shutTheGate] : shut) {
        shutTheGate();
        controller.MakeMove(computer.activeMove, full);
        EXPECT_FALSE(computer.RunningAction()) << "the computer moved although " << reason;
        turns.SetPlayerTurn(nullptr);
        computer.EnableSlots();
    }
    // A tap is for the human's use, so on the computer's pit it must do nothing even with the gate
    // open.
    computer.slots[2]->OnTap();
    EXPECT_FALSE(computer.RunningAction()) << "a tap moved the computer's stones";
    controller.MakeMove(computer.activeMove, MoveIndex{board.IndexOf(human), 3});
    EXPECT_FALSE(computer.RunningAction()) << "the computer sowed a pit of the human's";
    EXPECT_EQ(Table::ReadCounts(), before);

    // The very move refused above now goes through, which shows that the gate stopped it and not
    // the move itself.
    controller.MakeMove(computer.activeMove, full);
    EXPECT_TRUE(computer.RunningAction()) << "the open gate refused the computer";
}

TEST_F(Match, LongFramesLoseNoStones) {
    table.StartDuel({.counts = {{9, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0}}});
    table.TapPit(0);
    while (Table::GetBoard().GetPlayerControlledPlayer()->HasCurrentTurn()) {
        // Steps a whole second at a time, far longer than a normal frame, so several stones may be
        // due within one step. The nine stones must still reach pits 1 to 5, the store and the
        // opponent's first three pits.
        Engine::Runtime::Current().Step(1);
    }
    EXPECT_EQ(Table::ReadCounts(), (Table::Counts{0, 2, 2, 2, 2, 2, 1, 2, 2, 2, 1, 1, 1, 0}));
}

/// Predicts every sowing with the move's own rules model, and compares when the next turn starts: the stones fly and
/// land as the model has them, captures and free turns included.
struct ModelCheck : Engine::Tracked, Player::ActionInitiatedListener, TurnBoardManager::TurnListener {
    void OnActionInitiated(PlayerActionIndex action) override {
        // Powerups arrive here too; they are not sowings, so the cast yields null and they are
        // skipped.
        const Ref<Move> move = action.playerAction.As<Move>();
        if (!move) {
            return;
        }
        model = move->Model(Table::GetBoard().ruleManager.Get());
        // The position is copied when the action is announced, and the model plays the move on
        // that copy.
        before = MindBoardFrom(*action.player->controller, Table::GetBoard());
        expected = model->MindActOn(before, MoveIndexOf(*action.slot));
    }

    void OnTurn(Player& player) override {
        // Taking the prediction out clears it, so a turn that no sowing led to, such as the first
        // of a game, is not compared with an old board.
        if (const auto model = std::exchange(expected, std::nullopt)) {
            EXPECT_EQ(UpToTheTarget(MindBoardFrom(*player.controller, Table::GetBoard())), UpToTheTarget(*model));
            // Checks both directions: the mover is on turn again exactly when the model granted a
            // free turn.
            EXPECT_EQ(Table::GetBoard().IndexOf(player) == model->mindPlayerIndex,
                      model->HasTag(MindBoard::Tag::NextTurn));
            ++movesChecked;
        }
    }

    /// A won game takes the surplus out of the stores, and may have done so by the time this listener hears of the
    /// turn.
    static std::string UpToTheTarget(MindBoard board) {
        // Cuts both stores to the target on both boards being compared. With a target of 30, a
        // modelled 35 equals a table already cut to 30.
        for (int side = 0; side < MindBoard::kSides; ++side) {
            const MoveIndex store{side, kPitsPerSide};
            board.SetBalls(store, std::min(board.GetBalls(store), Match::Victory().VictoryBallAmount()));
        }
        return board.ToString();
    }

    std::unique_ptr<MindMove> model;
    MindBoard before;
    // Empty when no sowing is waiting to be compared.
    std::optional<MindBoard> expected;
    int movesChecked = 0;
};

// Counts the node itself and everything below it, so a node without children gives 1.
int CountNodes(const Engine::Node& node) {
    int count = 1;
    for (const Ref<Engine::Node>& child : node.Children()) {
        count += CountNodes(*child);
    }
    return count;
}

TEST_F(Match, WholeGamesAgreeWithTheModelAndLeaveNothingBehind) {
    const int games = SoakRounds(3);
    // For as long as the test runs, an error in the log or a report of a stuck computer fails it.
    const Engine::Log::Subscription failures([](Engine::Log::Level level, std::string_view line) {
        EXPECT_FALSE(level == Engine::Log::Level::Error || line.starts_with("Logged AI Failure")) << line;
    });
    ModelCheck check;
    Table::GetBoard().turnManager->AddTurnListener(check);
    for (const Ref<Player>& player : Table::GetBoard().players) {
        player->AddActionInitiatedListener(check);
    }

    // The stones and their shadows are counted at the same position each time; the pool keeps the spare ones.
    const auto nodesAtAnOpening = [&] {
        Play("duel 4 4 4 4 4 4 0 4 4 4 4 4 4 0\nwait 3");
        return CountNodes(NodeAt("Canvas"));
    };
    const auto play = [&](int game) {
        // The two strengths cycle with periods 4 and 5, so 20 games in a row cover every pairing
        // of them.
        table.StartDuel({.skill = game % 4 * 100});
        table.Autoplay(game % 5 * 100);
    };
    // One full game is played before the first count, so that what the game creates once and keeps
    // is already included.
    play(0);
    const int nodes = nodesAtAnOpening();
    for (int game = 1; game < games; ++game) {
        play(game);
    }
    // Fewer nodes are fine; more would mean that the later games left something behind.
    EXPECT_LE(nodesAtAnOpening(), nodes);
    // Guards against a check that never ran: three games must give more than 15 compared sowings.
    EXPECT_GT(check.movesChecked, 5 * games);
}

}  // namespace
