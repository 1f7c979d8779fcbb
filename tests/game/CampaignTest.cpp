/*
 * Plays levels of the challenge line and checks what they do to progress, tickets, coins, prizes,
 * music and the opponent's face. A test usually starts a level with Challenge, which returns when
 * the human may move, and ends it with Win or GiveUp, which return on the results page. Play runs
 * a script with one command per line, while RunUntil lets the game run until a condition holds.
 * Results are then read from the managers and the player's profile, in several tests after a
 * restart, so that saved state is what gets checked.
 */
#include "drive/Table.h"
#include "economy/EconomicManager.h"
#include "economy/tickets/TicketManager.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/graphics/RichText.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/MainCharacterProfile.h"
#include "game/match/results/ChallengeGameOverDisplay.h"
#include "goods/wallet/Currency.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/RuleBoardManager.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/ExpressionManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

using Drive::Table;

// The accessors look their manager up at every call instead of keeping a reference, so they can be
// used on both sides of a restart.
struct Campaign : GameTest {
    static ChallengeManager& Line() { return *ChallengeManager::Instance(); }
    static int Tickets() { return Line().ticketManager->GetTickets().IntValue(); }
    static VictoryRule& Victory() { return *Table::GetBoard().ruleManager->GetRule<VictoryRule>(); }

    static int Coins() {
        return EconomicManager::GameWallet()[Engine::Content().Load<Mercantile::Currency>("data/currencies/coin")]
            .IntValue();
    }

    /// The tracks that sound, by name.
    static std::vector<std::string> Music() {
        std::vector<std::string> playing;
        for (const auto& source : NodeAt("GameMusic").FindAll<Engine::AudioSource>()) {
            if (source->IsPlaying()) {
                playing.push_back(source->clip->Name());
            }
        }
        return playing;
    }
    // Tests compare the whole list of sounding tracks with this one-element list, so a second
    // track playing over the expected one fails as well.
    static std::vector<std::string> Track(const std::string& name) { return {name}; }

    // Goes straight to the manager without tapping through the map. It needs a ticket in hand, as
    // no game starts without one.
    void Challenge(int level) {
        Line().ChallengeCharacter(*Line().GetChallengerAtLevel(level));
        RunUntil(Table::MayHumanMove, "the first turn");
    }

    // Forces the decision, then waits past the arrival of the Next button so that the results page
    // has time to fill.
    void Win() {
        Victory().ForceWin();
        Play("until Victory/Next\nwait 8");
    }

    // Quits as the player would, which is counted as a forfeit as well as a loss.
    void GiveUp() {
        Table::GetDuel().QuitGame();
        Play("until Loss/Rematch\nwait 4");
    }

    Table table{*this};
};

TEST_F(Campaign, SixtyLevelsGrowHarderWithABossAtEveryTenth) {
    ASSERT_EQ(Line().characterProfiles.size(), 60U);
    // Starting below zero lets a first level with skill 0 pass the comparison.
    int lastSkill = -1;
    for (int level = 1; level <= 60; ++level) {
        const auto challenger = Line().GetChallengerAtLevel(level);
        ASSERT_TRUE(challenger) << level;
        const bool isBoss = level % 10 == 0;
        EXPECT_EQ(static_cast<bool>(challenger.As<MainCharacterProfile>()), isBoss) << level;
        EXPECT_EQ(Has(Line().GetChallengerTags(challenger), GameTag::RoundBased), isBoss) << level;
        // Comparing two booleans checks both directions: no powerups below the introduction level,
        // and some from that level on.
        EXPECT_EQ(challenger->GetPowerups().empty(), level < Line().powerupIntroductionLevel) << level;
        EXPECT_GT(challenger->prizes.at(0)->currency.value, 0) << level;
        EXPECT_GT(challenger->GetSkillLevel(), lastSkill) << level;
        // A boss must beat the level before it but does not raise the bar. Level 11 is therefore
        // measured against level 9, not against the boss at level 10.
        lastSkill = isBoss ? lastSkill : challenger->skillLevel;
    }
    EXPECT_EQ(Line().CurrentChallengerLevel(), 1);
}

// With a skill of 401 and ratios 1 and 0.5, the first attempt gives 401 and the second 200.5, cut
// to 200. The third attempt has no ratio left and returns to the full 401.
TEST_F(Campaign, SkillEasesWithEachAttemptUntilTheRatiosRunOut) {
    CharacterProfile& challenger = *Line().CurrentChallenger();
    challenger.skillLevel = 401;
    challenger.skillLevelRatioPerAttempt = {1, 0.5f};
    for (const int skill : {401, 200, 401}) {
        EXPECT_EQ(challenger.GetSkillLevel(), skill);
        // The attempt is counted by hand after each check, which stands in for playing the level.
        ++Line().ProgressAt(1)->numberOfTimesPlayed;
    }
}

TEST_F(Campaign, AWinUnlocksTheNextLevelCostsNoTicketAndSurvivesARestart) {
    const int tickets = Tickets();
    const int coins = Coins();
    Challenge(1);
    Win();
    // The restart comes before the checks, so the level, tickets, coins and win count must have
    // been saved to pass.
    Play("tap Victory/Next\nuntil Pages/Home\nrestart");
    EXPECT_EQ(Line().CurrentChallengerLevel(), 2);
    EXPECT_EQ(Tickets(), tickets);
    EXPECT_GT(Coins(), coins);
    EXPECT_EQ(ChallengeManager::Player().challengeStats.wins, 1);
}

TEST_F(Campaign, AUniquePrizeIsShownAndPaidForTheFirstWinOnly) {
    Play("level 5");
    Challenge(5);
    Win();
    Play("expect \"x3\"\nexpect Prizes/Prize/StackPrize\ntap Victory/Rematch");
    RunUntil(Table::MayHumanMove, "the rematch");
    Win();
    // The stack of three is the one prize of its kind on the results: on the second win none shows.
    Play("expect-not Prizes/Prize/StackPrize\nbalance powerups/swap 3");
}

// Follows one loss into a rematch and a second loss back to the characters, checking at each stop
// which track sounds. On the loss page itself there is silence.
TEST_F(Campaign, ALossTakesATicketAndTheMusicUntilTheRematch) {
    const int tickets = Tickets();
    EXPECT_EQ(Music(), Track("music_journey"));
    Challenge(1);
    EXPECT_EQ(Music(), Track("music_match"));
    GiveUp();
    EXPECT_EQ(At<Engine::RichText>("Loss/Panel/Tickets/Count").GetText(), std::to_string(tickets - 1));
    EXPECT_EQ(Music(), std::vector<std::string>());
    EXPECT_EQ(Line().CurrentChallengerLevel(), 1);
    EXPECT_EQ(ChallengeManager::Player().challengeStats.forfeits, 1);

    // The handlers are called directly, with no frame between them, to act as hurried taps on both
    // buttons. The first one has to win: exactly one rematch starts, and the later request for the
    // characters does not take the player out of it.
    auto& screen = *Engine::FindInScene<ChallengeGameOverDisplay>();
    screen.OnTapRematch();
    screen.OnTapRematch();
    screen.OnTapCharacters();
    Play("wait 3\nexpect-not Loss/Rematch");
    EXPECT_TRUE(Table::MayHumanMove());
    EXPECT_EQ(Table::GetDuel().rematches, 1);
    EXPECT_EQ(Music(), Track("music_match"));

    GiveUp();
    screen.OnTapCharacters();
    Play("wait 3");
    EXPECT_EQ(Music(), Track("music_journey"));
}

// Spends the tickets one by one until none is left, then checks that a challenge does not put the
// player in a game.
TEST_F(Campaign, NothingStartsWithoutATicket) {
    while (Tickets() > 0) {
        Line().ticketManager->ConsumeTicket();
    }
    Line().ChallengeCharacter(*Line().CurrentChallenger());
    EXPECT_FALSE(GameModeManager::Instance()->IsInGame());
}

TEST_F(Campaign, TheBestRankStaysAndTheLineEndsAtItsLastLevel) {
    // The wins are reported to the manager without a duel, which makes it cheap to finish the
    // whole line.
    for (int level = 1; level <= 60; ++level) {
        Line().ChallengerDefeated(*Line().GetChallengerAtLevel(level), {.winner = {.rank = 3}});
    }
    // A later win of level 60 with rank 1 must not replace the rank 3 already held.
    Line().ChallengerDefeated(*Line().GetChallengerAtLevel(60), {.winner = {.rank = 1}});
    EXPECT_EQ(Line().GetChallengerBestRank(60), Rank::Three);
    EXPECT_TRUE(Line().ChallengersComplete());

    // These reported wins have not delivered the prize of level 20 yet; the inventory gets it
    // after the restart.
    const auto ware = Line().GetChallengerAtLevel(20)->prizes.back()->ware;
    EXPECT_FALSE(ChallengeManager::Player().inventory.HasWare(ware));
    Play("restart\nwait 0.1");
    EXPECT_TRUE(ChallengeManager::Player().inventory.HasWare(Line().GetChallengerAtLevel(20)->prizes.back()->ware));
}

TEST_F(Campaign, OnlyTheHumansFeatsAreAnnouncedAndPaid) {
    struct Case {
        const char* script;
        int coins;
    };
    // Counts run through the human's six pits and store, then the opponent's six and store. In the
    // second case the stone from pit 0 lands in empty pit 1 opposite 13 stones, a haul of 14 that
    // pays 14; in the third the haul is 8 + 1 = 9 and pays nothing. The fourth earns three free
    // turns in a row before pit 0 ends the run. In the last, the opponent's 14 stones go all the
    // way round, and the human gets nothing for it.
    const Case cases[] = {
        {"duel 13 1 1 1 1 1 0 1 1 1 1 1 0 5\npit 0\nuntil \"Full circle!  x 1\"", 5},
        {"duel 1 0 4 4 4 4 0 4 4 4 4 13 4 0\npit 0\nuntil \"Big haul!  x 14\"", 14},
        {"duel 1 0 4 4 4 4 0 4 4 4 4 8 4 0\npit 0", 0},
        {"duel 1 1 1 3 2 1 0 4 4 4 4 4 4 0\npit 5\npit 4\npit 5\npit 0\nuntil \"On a roll!  x 3\"", 8},
        {"duel 4 4 4 4 4 4 9 4 4 4 4 4 4 0 mine powerups/swap,powerups/bomb\n"
         "powerup 0 0\npowerup 1 1\npit 0\nuntil \"Big spender!  x 5\"",
         5},
        {"duel 1 1 1 1 1 1 0 14 0 0 0 0 0 0\npit 0\nwait 12", 0},
    };
    for (const auto& [script, reward] : cases) {
        // The wallet carries over from case to case, so the reward is measured as a difference.
        const int coins = Coins();
        Play(script);
        EXPECT_EQ(Coins() - coins, reward) << script;
    }
}

// The human's stone lands in pit 1 and captures 1 + 2 = 3, which angers the opponent. Its single
// stone then lands opposite the pit of 12 and captures 13, which puts it ahead and makes it
// confident.
TEST_F(Campaign, TheOpponentsFaceFollowsTheLead) {
    const auto shows = [](const std::string& name) {
        const auto rig = AvatarManager::Instance()->Stage().OpponentSlot().GetAvatarControl();
        const auto& expression = *rig->GetExpressionManager()->GetExpression(name);
        return rig->GetNode()
            .FindBelow<Engine::ClipPlayer>()
            ->StateOf(*expression.animationClip, expression.AnimationName())
            .IsPlaying();
    };
    // Each side captures, and the opponent takes more.
    Play("duel 1 0 4 4 12 4 0 1 0 0 0 2 0 0\npit 0");
    RunUntil([&] { return shows("Angry"); }, "anger", 1);
    EXPECT_FALSE(shows("Confident"));
    RunUntil([&] { return shows("Confident"); }, "confidence", 10);
}

TEST_F(Campaign, LoadingTheStartSceneAgainLeavesNothingDoubled) {
    // The scene gets time to settle first, so that the count taken here is comparable with the one
    // after the reload.
    Play("wait 1");
    const std::size_t components = Engine::FindAllInScene<Engine::Component>(Engine::Include::Inactive).size();
    Engine::Runtime::Current().LoadScene(0);
    Play("until Progress\nuntil Pages/Home\nwait 1");
    EXPECT_EQ(Engine::FindAllInScene<Engine::Component>(Engine::Include::Inactive).size(), components);
    EXPECT_EQ(Music(), Track("music_journey"));
    Challenge(1);
    Win();
    // A listener registered twice by the reload would count this single game twice.
    EXPECT_EQ(ChallengeManager::Player().challengeStats.playedGames, 1);
}

}  // namespace
