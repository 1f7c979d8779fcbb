/*
 * Plays matches on the shared board to check how points become a rank, and how that rank is then
 * paid out in stars and coins. The tests reach the running game through static helpers that look
 * up the current board at the time of the call. Where a given rank is needed, WinWith starts a
 * campaign level, caps the points, overfills them and forces the win. The display tests play no
 * match: they instantiate a template and sample what it shows as time runs.
 */
#include "drive/Table.h"
#include "economy/boxes/GachaManager.h"
#include "economy/prizes/ChallengePrizeManager.h"
#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/stars/RankDisplay.h"
#include "engine/graphics/RichText.h"
#include "engine/widgets/Slider.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "goods/wallet/Currency.h"
#include "match/board/Board.h"
#include "match/board/PointRankBoardManager.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/VictoryRule.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"
#include "ui/framework/Animatable.h"

namespace {

using Drive::Table;

/// The first without a lesson.
constexpr int kLevel = 4;

class PointRanks : public GameTest {
protected:
    static PointRankBoardManager& Points() { return *Table::GetBoard().pointRankBoardManager; }
    // The tests expect the fill as a fraction of the threshold of Rank::Three, not of the highest
    // rank.
    static float BarValue() { return At<Engine::Slider>("PointRank/Bars/Stars").GetValue(); }
    static void ForceWin() { Table::GetBoard().ruleManager->GetRule<VictoryRule>()->ForceWin(); }

    /// Wins the level at this rank, with a cap that keeps the victory's own points from raising it.
    void WinWith(Rank rank) {
        ChallengeManager& campaign = *ChallengeManager::Instance();
        campaign.CasualChallengeCharacter(*campaign.GetChallengerAtLevel(kLevel));
        // Points() goes through the current board, so the cap and the points have to wait until
        // the new match is ready for its first move.
        RunUntil(Table::MayHumanMove, "the first turn");
        // Clearing first leaves the override below as the sole cap.
        Points().maxRankAffect.Clear();
        Points().maxRankAffect.AddAffect(Affect<float>::Create(Points().GetThreshold(rank), Affect<float>::Override));
        // The amount has to exceed the threshold of the rank asked for. The cap then holds the
        // total at that threshold, which still counts as reaching the rank.
        Points().AddRankPoints(1000, {});
        ForceWin();
        Play("until Victory/Next\nwait 9");
    }

    // The template is loaded as a node and the component is looked up on the instance, so callers
    // change the copy and not the loaded content.
    template <class T>
    static T& Show(const std::string& name) {
        return *Engine::Instantiate(Engine::Content().Load<Engine::Node>(name), NodeAt("Canvas/Popups"))->Find<T>();
    }
};

TEST_F(PointRanks, ATotalHasTheRankOfTheHighestThresholdItReaches) {
    for (const Rank rank : {Rank::One, Rank::Two, Rank::Three, Rank::Superb, Rank::Perfect}) {
        const float threshold = Points().GetThreshold(rank);
        EXPECT_EQ(Points().GetRank(threshold), rank);
        // A threshold is inclusive, so 0.1 less falls to the rank below. The subtraction relies on
        // consecutive enumerators, with Rank::None just under Rank::One.
        EXPECT_EQ(static_cast<int>(Points().GetRank(threshold - 0.1f)), static_cast<int>(rank) - 1);
    }
}

TEST_F(PointRanks, OnlyThePlayersOwnCaptureEarnsPoints) {
    Play("duel 1 0 4 4 4 4 0  4 4 4 4 3 4 0\npit 0\nuntil \"+30\"\nwait 3");
    EXPECT_NEAR(BarValue(), 30 / Points().GetThreshold(Rank::Three), 0.01);

    // The opponent's only move captures.
    Play("duel 1 4 4 4 4 4 0  1 0 0 0 0 0 0\npit 0\nwait 6");
    // Confirms that the opponent's capture took place; without it the zeros below would also pass
    // if nothing had happened.
    EXPECT_GT(Table::ReadCounts().back(), 1);
    EXPECT_EQ(Points().RankAmount(), 0);
    EXPECT_EQ(BarValue(), 0);
}

TEST_F(PointRanks, PointsAndTheirBarLastThroughTheRounds) {
    Table(*this).StartDuel({.counts = {}, .tags = GameTag::Challenge | GameTag::RoundBased, .mine = {}, .theirs = {}});
    ForceWin();
    RunUntil([] { return !Table::MayHumanMove(); }, "the end of the round");
    RunSeconds(15);
    // In a round-based match the forced win ends a round and finds no victor, so the points and
    // their bar must still agree in the next round.
    ASSERT_FALSE(Table::GetBoard().ruleManager->GetRule<VictoryRule>()->IsVictorFound());
    EXPECT_EQ(Points().GetRank(), Rank::One);
    EXPECT_NEAR(BarValue(), Points().RankAmount() / Points().GetThreshold(Rank::Three), 0.01);
}

TEST_F(PointRanks, OnlyStarsAboveTheBestCountAndAtMostFour) {
    struct Case {
        Rank best, won;
        int stars;
    };
    Play("level 4");
    int total = 0;
    // The stars are the won rank, cut to four, less the best rank and never below zero. The
    // running total is therefore 4, then 4 + 2 = 6, then still 6.
    for (const auto& [best, won, stars] :
         {Case{Rank::None, Rank::Perfect, 4}, {Rank::One, Rank::Three, 2}, {Rank::Superb, Rank::Three, 0}}) {
        CharacterManager::Player().challengerProgressV2.GetChallengerProgress(kLevel)->rank = best;
        WinWith(won);
        // The macro evaluates its arguments once, and the check of the label below needs the total
        // already raised here.
        EXPECT_EQ(GachaManager::Instance()->GetStars(), total += stars);
        EXPECT_EQ(At<Engine::Label>("StarBar/Count/Value").GetText(), std::to_string(total));
    }
}

TEST_F(PointRanks, AWinPaysItsRanksCoinsWithTheBonusAndALossNothing) {
    Play("level 4");
    const double before = std::stod(Play("balance coin"));
    auto& prizes = *Engine::FindInScene<ChallengePrizeManager>();
    prizes.coinAffectSet.AddAffect(Affect<float>::Create(2, Affect<float>::Multiply));
    WinWith(Rank::Three);
    // The rank's 60 at 80 percent and the challenger's own, doubled.
    const double own = ChallengeManager::Instance()->GetChallengerAtLevel(kLevel)->prizes.at(0)->currency.value;
    const double after = std::stod(Play("balance coin"));
    // The multiplier covers the sum, not the rank's share alone: with a challenger's prize of 10,
    // the gain would be (48 + 10) * 2 = 116.
    EXPECT_NEAR(after - before, (48 + own) * 2, 0.01);

    Play("duel");
    Table::GetBoard().ruleManager->GetRule<VictoryRule>()->ForceLose();
    RunUntil(Table::IsOver, "the end of the game");
    EXPECT_EQ(std::stod(Play("balance coin")), after);
}

TEST_F(PointRanks, ASpecialRankLightsThreeStarsInTurnAndMeltsThemIntoItsOwn) {
    auto& row = Show<AnimatedRankDisplay>("templates/stars/animated_row");
    row.DisplayRankAnimated(Rank::Perfect);
    std::string seen;
    RunSeconds(0.1f);
    // The samples fall at 0.1, 0.9, 1.7, 2.5, 3.3 and 4.1 seconds, and a star counts as lit while
    // it has an Animatable below it. The fifth star, lit alone at the end, is the one for
    // Rank::Perfect.
    for (int i = 0; i < 6; ++i) {
        for (const auto& star : row.Stars()) {
            seen += star->GetNode().FindBelow<Tamsel::Animatable>() ? '*' : '.';
        }
        seen += ' ';
        RunSeconds(0.8f);
    }
    EXPECT_EQ(seen, "*.... **... ***.. ***.. ..... ....* ");
}

TEST_F(PointRanks, PrizesAreRevealedInTurnAndCountUp) {
    Engine::Content().Define("templates/test_list",
                             "{template: templates/prizes/list, PrizeDisplayManager: {animated: true}}");
    auto& list = Show<PrizeDisplayManager>("templates/test_list");
    // The same prize is listed twice, so the two labels end alike and differ in their timing
    // alone.
    const auto coins =
        std::make_shared<Prize>(Engine::Content().Load<Mercantile::Currency>("data/currencies/coin").OfAmount(1250));
    bool isDone = false;
    list.DisplayPrizes({coins, coins}).Then([&] { isDone = true; });

    // At 0.8 seconds the first amount has finished counting and the second has not; the callback
    // is due by 1.7 seconds.
    RunSeconds(0.8f);
    const auto labels = list.GetNode().FindAllBelow<Engine::Label>();
    ASSERT_EQ(labels.size(), 2U);
    EXPECT_EQ(labels[0]->GetText(), "+1,250");
    EXPECT_NE(labels[1]->GetText(), "+1,250");
    EXPECT_FALSE(isDone);
    RunSeconds(0.9f);
    EXPECT_TRUE(isDone);
}

}  // namespace
