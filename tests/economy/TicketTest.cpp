/*
 * Runs the ticket economy in a whole game. A reservation made at a game's start is settled when
 * that game ends or, if it was left unfinished, at the next start, while a countdown brings
 * tickets back up to five. The helpers look the manager up at each call, so they still work after
 * a restart. Set fixes the wallet and the countdown, and the tests then let time pass by frames,
 * by a closed game or by a moved clock.
 */
#include "economy/EconomicManager.h"
#include "economy/tickets/TicketManager.h"
#include "engine/Runtime.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "goods/wallet/Currency.h"
#include "match/board/Duel.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

class Tickets : public GameTest {
protected:
    static TicketManager& Campaign() { return At<TicketManager>("Managers/Campaign"); }
    static int Held() { return Campaign().GetTickets().IntValue(); }
    static TimeManager::Counter& Countdown() { return *Campaign().GetCounter(); }

    static void Set(int held, int secondsLeft) {
        // Adds the difference, which may be negative: with 3 held, Set(0, 600) adds -3.
        EconomicManager::GameWallet().AddCurrency(Campaign().TicketCurrency().OfAmount(held - Held()));
        Countdown().StartCounter(secondsLeft);
    }

    /// Stakes a ticket, and tells its manager of a game's end.
    static void Finish(const std::string& gameId, bool won) {
        ASSERT_TRUE(Campaign().ReserveTicket(GameTag::Challenge));
        // One empty loser is needed, since a lost game writes to losers[0] below.
        GameResults results{.gameId = gameId, .losers = {{}}};
        (won ? results.winner : results.losers[0]).profile = CharacterManager::Player();
        GameModeManager::GameModeListener& listener = Campaign();
        listener.OnGameModeEnd(*GameModeManager::Instance()->GetGameMode<Duel>(), results);
    }

    void SetFocus(bool hasFocus) {
        Engine::Runtime::Current().SetFocus(hasFocus);
        RunFrames();
    }
};

TEST_F(Tickets, OnlyALostOrUnfinishedGameCostsOne) {
    Finish("won", true);
    EXPECT_EQ(Held(), 5);
    Finish("lost", false);
    EXPECT_EQ(Held(), 4);
    EXPECT_TRUE(Campaign().IsTicketConsumed("lost"));
    EXPECT_FALSE(Campaign().IsTicketConsumed("won"));
    Play("until \"9:58\"");

    // A game that was never finished, since the game was killed, is charged at the next start, with a word.
    Campaign().ReserveTicket(GameTag::Challenge);
    Restart();
    RunFrames(2);
    EXPECT_EQ(Held(), 3);
    Play(
        "until \"The game you left unfinished cost a ticket.\"\nwait 1\ntap UnfinishedPopup/Popup/Panel/Ok\nwait 1\n"
        "expect-not UnfinishedPopup/Popup/Panel");
    Restart();
    RunFrames(2);
    EXPECT_EQ(Held(), 3);
    Play("wait 2\nexpect-not UnfinishedPopup/Popup/Panel");

    Set(0, 600);
    EXPECT_FALSE(Campaign().ReserveTicket(GameTag::Challenge));
    EXPECT_FALSE(Campaign().IsTicketReserved());
}

TEST_F(Tickets, ComeBackWhileTheGameIsClosed) {
    struct Case {
        int held, left, away, heldAfter, leftAfter;
    };
    // A ticket takes 600 seconds. In the first case 1900 seconds bring tickets at 600, 1200 and
    // 1800, and the 100 seconds left over leave 500 to wait. The third case reaches five at 1380
    // and stops there. A clock set back by 50 lengthens the wait from 100 to 150, and seven held
    // stay seven.
    for (const Case& each : {Case{0, 600, 1900, 3, 500},
                             {1, 180, 1500, 4, 480},
                             {2, 180, 1500, 5, 0},
                             {1, 100, -50, 1, 150},
                             {7, 0, 9000, 7, 0}}) {
        Set(each.held, each.left);
        Restart(each.away);
        RunFrames(2);
        EXPECT_EQ(Held(), each.heldAfter) << each.away;
        EXPECT_NEAR(Countdown().remainingTime, each.leftAfter, 3) << each.away;
    }
}

TEST_F(Tickets, ComeBackDuringPlayUntilFull) {
    Set(3, 1);
    RunSeconds(1.1f);
    EXPECT_EQ(Held(), 4);
    EXPECT_EQ(Countdown().RemainingTime(), 599);
    Set(4, 1);
    Play("until \"Full\"");
    EXPECT_EQ(Held(), 5);
    EXPECT_FALSE(Countdown().counting);
}

TEST_F(Tickets, TimeWithoutFocusCountsOnceAndKeepsTheReservation) {
    Set(1, 600);
    Campaign().ReserveTicket(GameTag::Challenge);
    SetFocus(false);
    RunSeconds(5.5f);
    SetFocus(true);
    // Counting both the frames and the absence would give about 589.
    EXPECT_NEAR(Countdown().remainingTime, 594.5, 0.1);

    SetFocus(false);
    auto& wall = Engine::Shared<Engine::Clock>().wall;
    // The lambda keeps a copy of the old clock, as calling wall itself would recurse without end.
    // The jump covers the running wait and one more of 600, so 1 held becomes 3.
    wall = [running = wall] { return running() + 1300; };
    SetFocus(true);
    EXPECT_EQ(Held(), 3);
    EXPECT_NEAR(Countdown().remainingTime, 494, 0.1);
    EXPECT_TRUE(Campaign().IsTicketReserved());
}

TEST(Countdown, DoesNotDriftOverADay) {
    TimeManager::Counter counter;
    counter.StartCounter(86'400);
    // The steps sum to 1000 seconds, so each takes 0.02. Near 86'400 a float moves in steps of
    // 1/128, which would turn 0.02 into about 0.023 and the total into about 1170.
    for (int step = 0; step < 50'000; ++step) {
        counter.OnCounterUpdate();
    }
    EXPECT_NEAR(counter.remainingTime, 85'400, 0.01);
}

}  // namespace
