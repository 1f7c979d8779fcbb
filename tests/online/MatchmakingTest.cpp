/*
 * Drives a simulated online game from the search for an opponent, through the bot that stands in
 * for one, to the results page and the rematch. Many tests share one path: MeetTheBot starts a
 * search, hands the duel the fixture's waiting room and lets time run until one start is counted,
 * then PlayToTheEnd takes that duel to its results. The helpers need that order, since
 * PlayToTheEnd plays a game that is already running. Tests judge the outcome by the count of
 * starts, by what the room recorded and by what the scene shows. The rank window test stands apart
 * and needs no running game.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "OnlineTabGame.h"
#include "economy/prizes/PrizeDisplay.h"
#include "economy/stars/Star.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/TypeOf.h"
#include "engine/scene/Scene.h"
#include "engine/services/Backend.h"
#include "engine/services/Network.h"
#include "engine/widgets/Button.h"
#include "game/match/hud/powerups/PowerupUseDisplay.h"
#include "match/board/Duel.h"
#include "match/board/GameModeManager.h"
#include "match/board/Powerup.h"
#include "match/board/VictoryRule.h"
#include "online/multiplayer/DuelForfeitDisplay.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/MultiplayerBotManager.h"
#include "online/multiplayer/MultiplayerGameOverDisplay.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/OnlineMenuDisplay.h"
#include "online/multiplayer/ProfileGenerator.h"
#include "online/multiplayer/RematchButtonDisplay.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/Optimize.h"
#include "online/plexo/PlexodGame.h"
#include "online/plexo/RoomInfoSelector.h"
#include "profile/inventory/LoadoutSlotDisplay.h"
#include "profile/lum/AvatarControl.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"
#include "ui/framework/PopupBook.h"

namespace {

using Engine::JsonValue;

/// The room that a search makes when none matches: the local player waits in it alone, and every sync asked of it
/// completes without ever failing, as the room service's do.
class WaitingRoom final : public AnsweringRoom {
public:
    // One player in a room limited to two leaves a seat open, so the search has something to wait
    // for.
    WaitingRoom() {
        limit = 2;
        players["LOCAL"] = JsonValue::MakeObject({{"Index", 0}});
    }
};

// Void helpers hold ASSERT macros, which return only from the function they stand in. After a
// failure in MeetTheBot or PlayToTheEnd the calling test therefore goes on to its next line.
class Matchmaking : public OnlineTabGame {
protected:
    static MultiplayerBotManager& Bots() { return At<MultiplayerBotManager>("Multiplayer/Matchmaking"); }
    static MultiplayerGameOverDisplay& Screen() { return At<MultiplayerGameOverDisplay>("OnlineResults"); }
    /// The one on the page that shows.
    static RematchButtonDisplay& RematchButton() {
        const auto shown = Engine::FindInScene<RematchButtonDisplay>();
        // An ASSERT macro cannot stand here, because it returns without a value and this function
        // owes its caller a reference. The exception ends the test, and gtest reports it as a
        // failure.
        if (!shown)
            throw std::runtime_error("No rematch button shows");
        return *shown;
    }

    /// A search that made a room and waits in it, until the bot steps in and its duel has begun.
    void MeetTheBot() {
        // The search must be running before the room is handed over, since the room is where that
        // search waits.
        Session().FindMatch();
        Session().remoteDuel->InitializeGame(room);
        // The two runs enclose the start of the bot's duel: none may be counted at 14.5 s and
        // exactly one at 18.5 s. Tests that wait for a bot not to come rely on the same span.
        RunSeconds(14.5f);
        ASSERT_EQ(counter.starts, 0) << "a bot before its wait was over";
        RunSeconds(4);
        ASSERT_EQ(counter.starts, 1);
    }

    /// Until the result's rematch button shows, past the rank's page.
    void PlayToTheEnd() {
        // The duel has to be over within these three seconds. The check after them keeps the
        // script from waiting for a button while a game still runs.
        Play("autoplay");
        RunSeconds(3);
        ASSERT_FALSE(GameModeManager::Instance()->IsInGame());
        // The button can show, give way to the rank's page and come back. The first wait ends at
        // its first showing, the six seconds let the other page come, and the second wait ends
        // once the button is there again.
        Play("until Rematch\nwait 6\nuntil Rematch");
    }

    // Shared with the duel, so a test can still read the room's leaves and syncs after the duel
    // has let go of it. gtest builds a new fixture for each test, so these records start empty.
    std::shared_ptr<WaitingRoom> room = std::make_shared<WaitingRoom>();
};

}  // namespace

TEST(RankWindows, WidenInThreeStepsAndStopAtNothing) {
    struct Case {
        std::int64_t rank;
        std::string filter;
    };
    // Highest first in the narrowest window, then lowest first; the realtime filter has the three in order.
    const std::vector<Case> cases = {
        {3, "C0 BETWEEN 0 AND 8;C0 BETWEEN 0 AND 13;C0 BETWEEN 0 AND 23"},
        {100, "C0 BETWEEN 95 AND 105;C0 BETWEEN 90 AND 110;C0 BETWEEN 80 AND 120"},
    };
    // Each selector holds one window and hands over to the next through Failsafe, so the three
    // windows form a chain that is checked link by link.
    for (const Case& each : cases) {
        DuelInfo info;
        info.rank = each.rank;
        // The widths 5, 10 and 20 reach out on both sides of the rank, and the lower end stops at
        // zero. For rank 3 the first window would begin at 3 - 5 = -2, so it runs from 0 to 8; for
        // rank 100 it runs from 95 to 105.
        const auto selector = MatchmakingManager::RankSelector(info, 5, 10, 20);
        const Engine::Type& room = Engine::TypeOf<DuelInfo>();
        // C0 is merely the column name that this mapping gives to the rank field. The filters of
        // the whole chain are joined by semicolons, narrowest window first.
        EXPECT_EQ(FilterOfChain(*selector, room, {{OptimizerBase::Lookup(room, "rank"), "C0"}}), each.filter)
            << each.rank;
        EXPECT_EQ(selector->GetQueryDatae().at(0).order, RoomInfoSelector::QueryData::Order::Descending);
        // Fatal on purpose, as the lines below reach through this link.
        ASSERT_TRUE(selector->Failsafe());
        EXPECT_EQ(selector->FailsafeInterval(), 0);
        EXPECT_EQ(selector->Failsafe()->GetQueryDatae().at(0).order, RoomInfoSelector::QueryData::Order::Ascending);
        EXPECT_EQ(selector->Failsafe()->Failsafe()->GetQueryDatae().at(0).order,
                  RoomInfoSelector::QueryData::Order::Ascending);
    }
}

TEST_F(Matchmaking, TheSearchFlagTellsEachChangeOnceAndTimesTheLastSearch) {
    MatchmakingManager& matchmaking = *Session().matchmakingManager;
    // Keeps every value it is told, in order, so a repeated notice would show as an extra entry.
    struct Ear final : Engine::Tracked, MatchmakingManager::FindingMatchUpdatedListener {
        void OnFindingMatchUpdated(bool value) override { heard.push_back(value); }
        std::vector<bool> heard;
    } ear;
    matchmaking.AddFindingMatchUpdatedListener(&ear);
    matchmaking.SetIsFindingMatch(true);
    RunSeconds(2);
    // Setting the value that already holds tells the listener nothing, but it starts the clock
    // again. The search runs from 0 s to 3 s and is started anew at 2 s, so the time reported is 1
    // s and not 3 s.
    matchmaking.SetIsFindingMatch(true);
    RunSeconds(1);
    matchmaking.SetIsFindingMatch(false);
    // No time passes between the two calls, so the second timing comes to about 1 s as well.
    matchmaking.SetIsFindingMatch(false);
    EXPECT_EQ(ear.heard, (std::vector<bool>{true, false}));
    // Timed from the second start, and the end without a search times again.
    EXPECT_NEAR(matchmaking.LastMatchmakingWaitTime(), 1, 0.05);
}

TEST_F(Matchmaking, ABotStandsInAfterItsWaitWithAMarkedNameAndARankNearTheOwn) {
    // Set before the search because the bot is measured against it: a tenth of 1000 either way
    // gives the bounds 900 and 1100 below.
    dynamic_cast<MultiplayerIdentity&>(*Session().GetIdentity()).UpdateRank(1000);
    RunFrames(2);
    MeetTheBot();
    const RemoteDuel& duel = *Session().remoteDuel;
    ASSERT_TRUE(duel.Opponent);
    const MatchDuelPlayer& bot = *duel.Opponent;
    EXPECT_TRUE(bot.Id.starts_with("BOT_ID")) << bot.Id;
    // The prefix BOT_ID takes six characters, so five more follow it.
    EXPECT_EQ(bot.Id.size(), 11U);
    EXPECT_TRUE(bot.username.ends_with("[Bot]")) << bot.username;
    // The mark [Bot] is five characters long by itself. Anything longer proves that a name stands
    // before it.
    EXPECT_GT(bot.username.size(), 5U);
    EXPECT_GE(bot.rank, 900);
    EXPECT_LE(bot.rank, 1100);
    EXPECT_GE(bot.maxRank, bot.rank);
    // The best rank may lie up to a fifth above the present one, and the added 1 leaves room for
    // rounding. A bot of rank 1000 may have a best rank from 1000 to 1201.
    EXPECT_LE(bot.maxRank, bot.rank * 12 / 10 + 1);
    EXPECT_FALSE(Session().remoteDuelControl->notifySubcontrolsOnGame);
    EXPECT_FALSE(Session().matchmakingManager->IsFindingMatch());
    // The room that the search made is no part of the bot game.
    EXPECT_EQ(duel.Session(), nullptr);
}

TEST_F(Matchmaking, ACancelledSearchLeavesItsRoomAndNoBotComes) {
    Session().FindMatch();
    Session().remoteDuel->InitializeGame(room);
    // Five seconds lie well before the bot's time, so the search is cancelled while it still
    // waits.
    RunSeconds(5);
    Session().CancelFind();
    // Brings the total to 25 s, past the 18.5 s by which a bot's duel would have begun.
    RunSeconds(20);
    EXPECT_EQ(counter.starts, 0);
    EXPECT_EQ(room->leaves, 1);
    EXPECT_FALSE(Session().matchmakingManager->IsFindingMatch());
}

TEST_F(Matchmaking, TheBotsRematchStartsOnceTwoSecondsAfterTheFirstTapWithoutAskingTheRoom) {
    MeetTheBot();
    PlayToTheEnd();
    // Copied before the rematch, because the rematch is expected to change whom the duel names
    // here.
    const std::string firstMover = Session().remoteDuel->Singular()->Id;
    // The taps fall at 0 s and 0.45 s, and the loop ends at 0.9 s. The checks after it fall at 1.8
    // s, when no new game may have begun, and at 3 s, when exactly one must have.
    for (int tap = 0; tap < 2; ++tap) {
        RematchButton().OnTapRematch();
        RunSeconds(0.45f);
    }
    EXPECT_TRUE(Bots().IsRematchPending());
    RunSeconds(0.9f);
    EXPECT_EQ(counter.starts, 1) << "the bot answered before its time";
    // A new game within 3 s of the first tap.
    RunSeconds(1.2f);
    EXPECT_EQ(counter.starts, 2);
    // The second tap would have its own answer due well within these five seconds, so a start of
    // its own would be counted here.
    RunSeconds(5);
    EXPECT_EQ(counter.starts, 2) << "a tap that came while the bot answered started a game of its own";
    EXPECT_TRUE(room->syncs.empty());
    // Each rematch hands the first move to the other side, once.
    EXPECT_NE(Session().remoteDuel->Singular()->Id, firstMover);
    // The next game can be rematched in its turn.
    PlayToTheEnd();
    RematchButton().OnTapRematch();
    RunSeconds(3);
    EXPECT_EQ(counter.starts, 3);
}

TEST_F(Matchmaking, TheBackKeyDuringASearchGivesItUpAndTheMenuOffersTheNextOne) {
    // The other tabs are locked while a search runs; the back key must not lead past the lock and leave the search
    // running, to start a duel over whatever the player opens next.
    Play(
        "tap OnlineMenu/Panel/Match\nuntil OnlineChallengePopup/Popup/Panel/Play\nwait 0.5\n"
        "tap OnlineChallengePopup/Popup/Panel/Play\nwait 1");
    // Without a running search, the back key below would have nothing to give up and the later
    // checks would prove nothing.
    ASSERT_TRUE(Session().matchmakingManager->IsFindingMatch());
    Session().remoteDuel->InitializeGame(room);
    Play("back\nwait 1");
    EXPECT_FALSE(Session().matchmakingManager->IsFindingMatch());
    EXPECT_EQ(room->leaves, 1) << "the search's room was kept";
    EXPECT_EQ(Play("expect OnlineMenu/Panel/Match"), "");
    // Longer than the bot's wait, so a search that lived on unseen would have started its duel by
    // now.
    RunSeconds(20);
    EXPECT_EQ(counter.starts, 0) << "a duel began after the search was given up";
}

TEST_F(Matchmaking, LeavingOrANewSearchDropsARematchThatTheBotHasNotStartedYet) {
    MeetTheBot();
    PlayToTheEnd();
    RematchButton().OnTapRematch();
    ASSERT_TRUE(Bots().IsRematchPending());
    Screen().OnTapLeave();
    EXPECT_FALSE(Bots().IsRematchPending());
    // The bot answers about two seconds after the request, so five seconds would show a rematch
    // that was only hidden and not dropped.
    RunSeconds(5);
    EXPECT_EQ(counter.starts, 1);

    // A rematch asked for in code, then a new search before the bot answers.
    Session().remoteDuelControl->GetSubControl<RemoteRematchRequestSubControl>()->RequestRematch();
    ASSERT_TRUE(Bots().IsRematchPending());
    Session().FindMatch();
    EXPECT_FALSE(Bots().IsRematchPending());
    // Long enough for the dropped rematch to have started, yet far short of the 14.5 s before
    // which the new search brings no bot. Any start counted here could only be the old rematch.
    RunSeconds(3);
    EXPECT_EQ(counter.starts, 1);
    Session().CancelFind();
}

TEST_F(Matchmaking, ARankedWinShowsItsPrizesForAWhileBeforeTheRankChangeAndStillOnTheWayBack) {
    MeetTheBot();
    ASSERT_TRUE(GameModeManager::Instance()->currentGameMode->HasGameTag(GameTag::Ranked));
    Engine::FindInScene<VictoryRule>()->ForceWin();
    Tamsel::Book& book = At<Tamsel::Book>("OnlineResults");
    Engine::Node& victory = NodeAt("OnlineResults/Victory");
    // Counts afresh at each call and includes inactive nodes, so zero means that the prizes are
    // gone and not merely hidden.
    const auto shownPrizes = [&] { return victory.FindAllBelow<PrizeDisplayer>(Engine::Include::Inactive).size(); };
    // Frames of 0.02 s on which the victory page showed prizes, until the rank change came.
    int framesWithPrizes = 0;
    // The limit of 1000 frames, or 20 s, ends the loop if the rank page never comes. The check
    // after it then fails instead of the test hanging.
    for (int frame = 0; frame < 1000 && book.CurrentPage().GetNode().Name() != "RankReward"; ++frame) {
        if (book.CurrentPage().GetNode().Name() == "Victory" && shownPrizes() > 0)
            ++framesWithPrizes;
        RunFrames(1);
    }
    ASSERT_EQ(book.CurrentPage().GetNode().Name(), "RankReward");
    // Fifty frames of 0.02 s make one second of prizes on the page.
    EXPECT_GE(framesWithPrizes, 50) << "the prizes were gone before they could be read";
    RunSeconds(8);
    EXPECT_EQ(book.CurrentPage().GetNode().Name(), "Victory");
    EXPECT_GT(shownPrizes(), 0U) << "the way back from the rank change lost the prizes";
    EXPECT_TRUE(NodeAt("OnlineResults/Victory/RematchChoice/Rematch").IsActiveInScene());
}

TEST_F(Matchmaking, TheCardsWearBothLooksAndPowerupsAndThePageCountsTheSearchWhileTheTabMarksIt) {
    // Three pieces of two kinds. The bot is later expected to carry two entries, one for each
    // kind, whatever the number of pieces.
    Play("give powerups/bomb 2\ngive powerups/swap 1");
    CharacterManager::Player().GetLoadout().powerups.at(0) = Engine::Content().Load<Powerup>("templates/powerups/swap");
    // The popup that asks first shows what the player takes in.
    Play("tap OnlineMenu/Panel/Match\nuntil OnlineChallengePopup/Popup/Panel/Play\nwait 0.5");
    const auto firstSlot = NodeAt("OnlineChallengePopup/Popup/Panel/Loadout").FindBelow<PowerupsLoadoutSlotDisplay>();
    ASSERT_TRUE(firstSlot);
    EXPECT_FALSE(firstSlot->IsEmpty());
    Play("tap OnlineChallengePopup/Popup/Panel/Play");
    RunFrames(2);
    ASSERT_TRUE(Session().matchmakingManager->IsFindingMatch());
    Session().remoteDuel->InitializeGame(room);
    Engine::Node& searching = NodeAt("OnlineTab/Searching");
    // The half second keeps the reading away from the change of a digit: the counter drops the
    // fraction and shows 0:03.
    RunSeconds(3.5f);
    EXPECT_TRUE(searching.IsActiveInScene());
    // The page counts the search, once; the tab only marks that one runs.
    EXPECT_EQ(NodeAt("LookingForMatch/Panel/Counter").Find<Engine::RichText>()->GetText(), "0:03");
    EXPECT_FALSE(searching.FindBelow<Engine::RichText>());
    // The versus screen, before the duel begins.
    RunSeconds(12.5f);
    // The search has now run for about 3.5 + 12.5 = 16 s, within the span in which the bot comes
    // but before its duel takes the screen from the two cards.
    ASSERT_TRUE(Session().remoteDuel->Opponent);
    const MatchDuelPlayer& bot = *Session().remoteDuel->Opponent;
    EXPECT_FALSE(searching.IsActiveInScene()) << "the tab still counts a search that ended";
    for (const char* card : {"MatchFound/Player", "MatchFound/Opponent"}) {
        Engine::Node& node = NodeAt(card);
        ASSERT_TRUE(node.IsActiveInScene()) << card;
        const auto rig = node.FindBelow<Lum::AvatarControl>();
        ASSERT_TRUE(rig) << card;
        EXPECT_TRUE(rig->GetAvatarComponent("Body")) << card << " has no avatar";
        // The bot shows the powerups that the player owns, as the player's card does.
        EXPECT_EQ(node.FindAllBelow<PowerupMiniDisplay>().size(), bot.powerups.size()) << card;
    }
    EXPECT_EQ(bot.powerups.size(), 2U);
    // A peer's record may name powerups and wares that this game does not have: they are left out.
    MatchDuelPlayer stranger = bot;
    // One name that the game lacks and one that it has, so exactly one display must remain. The
    // record is a copy, so the duel's own opponent keeps its powerups.
    stranger.powerups = {"no such powerup", bot.powerups.at(0)};
    stranger.lookWares = {"no such ware"};
    Engine::Node& opponent = NodeAt("MatchFound/Opponent");
    opponent.Find<DuelPlayerDisplay>()->SetPlayer(stranger);
    RunFrames(1);
    EXPECT_EQ(opponent.FindAllBelow<PowerupMiniDisplay>().size(), 1U);
}

TEST_F(Matchmaking, BotNamesAreTrimmedAndMarkedAndAnEmptyLineGivesTheMarkAlone) {
    ProfileGenerator generator;
    for (const auto& [list, name] :
         std::vector<std::pair<std::string, std::string>>{{"  Sam \t", "Sam[Bot]"}, {"\n", "[Bot]"}, {"", "[Bot]"}}) {
        // A list of a single line leaves nothing to choose, which makes the result certain. Spaces
        // and tabs go from both ends before the mark is added, so "  Sam \t" becomes "Sam[Bot]".
        generator.usernames = list;
        EXPECT_EQ(generator.GenerateName(), name) << list;
    }
}

TEST_F(Matchmaking, TheRematchButtonShowsTheRematchesLeftAndAsksNoMoreOnceTheyAreUsedUp) {
    struct Case {
        GameTag tags;
        int played;
        const char* icon;
        Tamsel::ButtonAnimatable::Status status;
        bool asks;
    };
    const GameTag online = Session().tags;
    // Clears the one bit for limited rematches and keeps all the other tags, so the last case
    // differs from the third by that rule alone.
    const auto unlimited =
        static_cast<GameTag>(static_cast<int>(online) & ~static_cast<int>(GameTag::LimitedRematches));
    const std::vector<Case> cases = {
        {online, 0, "Limited", Tamsel::ButtonAnimatable::Status::Normal, true},
        {online, 2, "Limited", Tamsel::ButtonAnimatable::Status::Normal, true},
        {online, 3, "Disabled", Tamsel::ButtonAnimatable::Status::Disabled, false},
        {unlimited, 3, "Again", Tamsel::ButtonAnimatable::Status::Normal, true},
    };
    MeetTheBot();
    for (const Case& each : cases) {
        // Fetched again in each round, because the previous round ended its game and started
        // another. Tags and count are set while the duel runs, before the results page shows them.
        const auto duel = GameModeManager::Instance()->GetGameMode<Duel>();
        duel->gameTags = each.tags;
        duel->rematches = each.played;
        PlayToTheEnd();
        RematchButtonDisplay& button = RematchButton();
        ASSERT_NE(button.ShownIcon(), nullptr);
        EXPECT_EQ(button.ShownIcon()->Name(), each.icon) << each.played;
        EXPECT_EQ(button.GetStatus(), each.status) << each.played;
        // The meter holds the mode's three and lights those left, limited or not.
        EXPECT_EQ(button.MeterBars(), 3 - each.played);
        button.OnTapRematch();
        EXPECT_EQ(Bots().IsRematchPending(), each.asks) << each.played;
        EXPECT_EQ(button.ShownIcon()->Name(), each.asks ? "Waiting" : each.icon);
        // The next game starts as a rematch or, where none was asked for, as the bot's rematch in code.
        RunSeconds(3);
        // Where the button refused, no rematch is under way, and the next round would have no game
        // to play.
        if (!each.asks)
            Session().remoteDuelControl->GetSubControl<RemoteRematchRequestSubControl>()->Rematch();
        RunSeconds(1);
        // The next round sets up and plays a running game, so there is no use going on without
        // one.
        ASSERT_TRUE(GameModeManager::Instance()->IsInGame());
    }
}

TEST_F(Matchmaking, TheRematchButtonGivesWayToANoteWhenTheOpponentLeaves) {
    MeetTheBot();
    PlayToTheEnd();
    RematchButtonDisplay& button = RematchButton();
    ASSERT_TRUE(button.rematch->GetNode().IsActiveInScene());
    RemoteDuel& duel = *Session().remoteDuel;
    duel.PlayerDisconnected(duel.Opponent);
    // Time for the note to finish its animation, which is checked at its last frame.
    RunSeconds(1);
    EXPECT_FALSE(button.rematch->GetNode().IsActiveInScene());
    EXPECT_TRUE(button.noRematch->IsAtLastFrame());
    EXPECT_EQ(Play("expect \"Your opponent left.\""), "");
}

TEST_F(Matchmaking, TheForfeitPopupNamesTheOpponentAsTypedForThreeSeconds) {
    MeetTheBot();
    RemoteDuel& duel = *Session().remoteDuel;
    // A name that looks like a colour tag. The popup swaps its opening bracket for the character
    // U+2039, so the name is shown letter for letter and does not colour the text.
    duel.Opponent->username = "<color=#FF0000>Al";
    auto& popup = At<DuelForfeitDisplay>("DuelForfeit");
    auto& book = At<Tamsel::PopupBook>("DuelForfeit");
    const auto text = [&] { return dynamic_cast<Engine::RichText&>(*popup.forfeitText).GetText(); };
    popup.AnnounceForfeit();
    RunSeconds(0.5f);
    EXPECT_TRUE(book.IsShowingPopup());
    EXPECT_EQ(text(), "\u2039color=#FF0000>Al gave up");
    RunSeconds(2);
    // A second announcement has three seconds of its own.
    popup.AnnounceDisconnect();
    EXPECT_EQ(text(), "\u2039color=#FF0000>Al disconnected");
    // The first announcement came at 0 s and the second at 2.5 s. At 4.5 s the popup must still
    // show, although the first one's three seconds ended at 3 s; at 6 s it must be gone, as the
    // second's ended at 5.5 s.
    RunSeconds(2);
    EXPECT_TRUE(book.IsShowingPopup());
    RunSeconds(1.5f);
    EXPECT_FALSE(book.IsShowingPopup());
    popup.AnnounceInActivityForfeit();
    EXPECT_EQ(text(), "Your opponent stopped playing");
}

TEST_F(Matchmaking, TheWaitingPopupShowsWhileABarrierIsLateAndAnActionPutsItAway) {
    std::vector<std::string> said;
    // Declared after the list that its callback fills, so it is destroyed before that list.
    const Engine::Log::Subscription log([&](Engine::Log::Level, std::string_view line) {
        if (line.starts_with("###"))
            said.emplace_back(line);
    });
    MeetTheBot();
    RemoteDuel& duel = *Session().remoteDuel;
    auto& waiting = At<WaitingForOpponentDisplay>("WaitingForOpponent");
    duel.TriggerSyncLateListeners("Populate");
    // The same barrier late twice is listed once among those due.
    duel.TriggerSyncLateListeners("Populate");
    duel.TriggerSyncLateListeners("TimeTurn#3");
    RunSeconds(0.5f);
    EXPECT_TRUE(waiting.IsShowing());
    EXPECT_EQ(waiting.SyncsDue(), (std::vector<std::string>{"Populate", "TimeTurn#3"}));
    // One barrier met is enough to hide the popup, even though the other is still due and stays on
    // the list.
    duel.TriggerSyncListeners("Populate");
    RunSeconds(0.5f);
    EXPECT_FALSE(waiting.IsShowing());
    EXPECT_EQ(waiting.SyncsDue(), std::vector<std::string>{"TimeTurn#3"});
    // A barrier that expires leaves the list just as one that is met does.
    duel.TriggerSyncExpiredListeners("TimeTurn#3");
    EXPECT_TRUE(waiting.SyncsDue().empty());
    // An action shows the other device alive: the popup goes, and comes back only for a barrier late again.
    duel.TriggerSyncLateListeners("Rematch");
    RunSeconds(0.5f);
    ASSERT_TRUE(waiting.IsShowing());
    duel.TriggerActionPerformedListeners("RemoteMoveAction", std::make_shared<RemoteMoveAction>(), duel.Opponent->Id);
    RunSeconds(2);
    EXPECT_FALSE(waiting.IsShowing());
    EXPECT_TRUE(waiting.SyncsDue().empty());
    // Each late call writes its own line, the repeated one included: three for the first calls,
    // one for the hiding when Populate is met, and one for Rematch. Neither the expiry nor the
    // action adds a line.
    EXPECT_EQ(said, (std::vector<std::string>{"### Show waiting for opponent", "### Show waiting for opponent",
                                              "### Show waiting for opponent", "### Hide waiting for opponent",
                                              "### Show waiting for opponent"}));
    // After the game it hears nothing more of the duel.
    PlayToTheEnd();
    duel.TriggerSyncLateListeners("Populate");
    RunSeconds(0.5f);
    EXPECT_FALSE(waiting.IsShowing());
}

TEST_F(Matchmaking, ARematchAskedForBeforeTheResultsShowsOverTheButtonAndGoesWhenAccepted) {
    MeetTheBot();
    RemoteDuel& duel = *Session().remoteDuel;
    duel.Opponent->username = "Ana";
    auto& requests = *Session().remoteDuelControl->GetSubControl<RemoteRematchRequestSubControl>();
    // The request comes while the duel still runs and no results page is there to show it, so it
    // has to be kept until the page opens.
    requests.OnActionPerformed(RemoteRematchRequestAction{}, duel.Opponent);
    PlayToTheEnd();
    RematchButtonDisplay& button = RematchButton();
    const auto request = button.GetNode().FindBelow<RematchRequestDisplay>();
    ASSERT_TRUE(request);
    RunSeconds(0.5f);
    EXPECT_TRUE(request->IsShowing());
    EXPECT_EQ(Play("expect \"Ana wants a rematch\""), "");
    // Asked again while the page shows: the button offers to accept.
    requests.OnActionPerformed(RemoteRematchRequestAction{}, duel.Opponent);
    EXPECT_EQ(button.ShownIcon()->Name(), "Accept");
    button.OnTapRematch();
    RunSeconds(0.5f);
    EXPECT_FALSE(request->IsShowing());
    // Called on the display directly, after the request was accepted, to see the refusal's text
    // take its place.
    request->OnRematchRequestDenied();
    RunSeconds(0.5f);
    EXPECT_EQ(Play("expect \"Your opponent turned the rematch down.\""), "");
}

TEST_F(Matchmaking, TheForfeitSubControlAnnouncesThroughThePopup) {
    MeetTheBot();
    Session().remoteDuel->Opponent->username = "Ana";
    // Goes through the duel's control and not straight to the popup, which shows that the two are
    // connected.
    Session().remoteDuelControl->GetSubControl<RemoteForfeitSubControl>()->OpponentDisconnected();
    RunSeconds(0.5f);
    EXPECT_TRUE(At<Tamsel::PopupBook>("DuelForfeit").IsShowingPopup());
    EXPECT_EQ(Play("expect \"Ana disconnected\""), "");
}

TEST_F(Matchmaking, TheLossPageShowsTheWinnersPointRankWhenTheOtherDeviceTellsItAndNoneForABot) {
    MeetTheBot();
    Engine::FindInScene<VictoryRule>()->ForceLose();
    Tamsel::Book& book = At<Tamsel::Book>("OnlineResults");
    // Gives up after 1000 frames, so a loss page that never opens fails the next check.
    for (int frame = 0; frame < 1000 && book.CurrentPage().GetNode().Name() != "Loss"; ++frame)
        RunFrames(1);
    ASSERT_EQ(book.CurrentPage().GetNode().Name(), "Loss");
    // Past the page's arrival.
    RunSeconds(2);
    Engine::Node& stars = NodeAt("OnlineResults/Loss/Panel/WinnersRank");
    EXPECT_FALSE(stars.IsActiveInScene()) << "a bot tells no point rank";

    // The rank that comes later shows at once; a rank out of the table is the sender's fault and shows nothing.
    auto& results = *Session().remoteDuelControl->GetSubControl<RemoteGameOverResultControl>();
    RemoteGameOverRankAction action;
    action.rank = 3;
    results.OnActionPerformed(action, Session().remoteDuel->Opponent);
    RunFrames(1);
    ASSERT_TRUE(stars.IsActiveInScene());
    // Reads the five stars from lowest to highest. A rank lights that many from the start of the
    // row: rank 3 gives three lit and two dark.
    const auto lit = [&] {
        std::vector<bool> shown;
        for (const char* star : {"One", "Two", "Three", "Superb", "Perfect"})
            shown.push_back(NodeAt(std::string("OnlineResults/Loss/Panel/WinnersRank/") + star).Find<Star>()->IsLit());
        return shown;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{true, true, true, false, false}));

    // The next loss, with the rank already told before the screen decides, shows it from the start.
    Play("until Rematch\nwait 10\nuntil-reachable Rematch\ntap Rematch\nwait 3");
    ASSERT_TRUE(GameModeManager::Instance()->IsInGame());
    Engine::FindInScene<VictoryRule>()->ForceLose();
    // Sent right after the loss is forced and before any frame runs, so the rank is known by the
    // time the page opens.
    action.rank = 1;
    results.OnActionPerformed(action, Session().remoteDuel->Opponent);
    RunSeconds(6);
    ASSERT_EQ(book.CurrentPage().GetNode().Name(), "Loss");
    ASSERT_TRUE(stars.IsActiveInScene());
    // One star alone also shows that nothing of the previous loss's rank 3 is left.
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false, false, false}));
}
