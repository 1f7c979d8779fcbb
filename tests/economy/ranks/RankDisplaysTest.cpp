/*
 * Shows the rank popup and the rank change effect for players of given ranks, and reads the
 * outcome off the scene. OpenList puts a rank on the fake server and then opens the popup, whose
 * cards, meters and scroll position follow from it. RankChanges spawns the change effect by itself
 * and times it until its callback fires. The expected numbers come from the tiers: harbour starts
 * at 0, orchard at 300, cliffs at 800 and the summit at 1500.
 */
#include "economy/ranks/DuelRankDisplays.h"
#include "economy/ranks/DuelRankManager.h"
#include "economy/ranks/DuelRankMeterDisplays.h"
#include "economy/ranks/RankChangeDisplay.h"
#include "economy/ranks/RankListDisplay.h"
#include "economy/ranks/SpecificDuelRankDisplays.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Slider.h"
#include "support/FakeIdentity.h"
#include "support/GameTest.h"

namespace {

class RankDisplays : public GameTest {
protected:
    /// Opens the tier list for a player of this rank.
    void OpenList(int rank, int best = 0) {
        // The ranks are set before the server is provided and the popup opens, so that the
        // displays find them. The best is at least the current rank, so a test may leave it out.
        server->rank = rank;
        server->maxRank = std::max(rank, best);
        FakeIdentity::ProvideFor(server);
        Play("call Popups/RankListPopup PopupDisplay.Display\nwait 2");
    }

    static std::string League(std::string_view name) { return "List/Viewport/Content/" + std::string(name); }

    static const Engine::Ref<DuelRank>& Tier(std::string_view name) { return At<LeagueDisplay>(League(name)).duelRank; }

    static Engine::Slider& Meter(std::string_view league) {
        // Looks among inactive nodes too, so that the meter is found even while it is hidden.
        return *NodeAt(League(league) + "/Meter").FindBelow<Engine::Slider>(Engine::Include::Inactive);
    }

    // A value of 0 alone cannot mark a tier that has just been entered, as orchard is at 300. The
    // fill is shown for such a tier and hidden for one not yet reached.
    static bool FillShown(std::string_view league) { return Meter(league).fill->GetNode().IsActive(); }

    std::shared_ptr<ServerSide> server = std::make_shared<ServerSide>();
};

TEST_F(RankDisplays, TheMetersFillUpToTheRankAndTheListOpensOnItsTier) {
    OpenList(300);
    // At a tier's minimum its own meter starts, the lower ones are full and the higher ones empty.
    EXPECT_EQ(Meter("Orchard").GetValue(), 0);
    EXPECT_TRUE(FillShown("Orchard"));
    EXPECT_EQ(Meter("Harbour").GetValue(), 1);
    EXPECT_TRUE(FillShown("Harbour"));
    EXPECT_FALSE(FillShown("Cliffs"));
    EXPECT_FALSE(FillShown("Summit"));

    auto& list = At<RankListDisplay>("RankListPopup/Popup/Panel");
    // The leagues stand from the summit at the top down to the harbour.
    const std::vector<std::pair<std::string, float>> targets = {
        {"Summit", 1}, {"Cliffs", 2.0F / 3}, {"Orchard", 1.0F / 3}, {"Harbour", 0}};
    // Four leagues are spread evenly over a scroll range from 0 to 1, so neighbours stand a third
    // apart.
    for (const auto& [league, target] : targets) {
        EXPECT_NEAR(list.GetScrollTarget(Tier(league)).value(), target, 1e-5) << league;
    }
    EXPECT_NEAR(list.scrollRect->NormalizedPosition().y, 1.0F / 3, 0.01);
}

TEST_F(RankDisplays, SubRankMarksStandAtTheirShareOfTheTier) {
    OpenList(0);
    std::vector<float> heights;
    for (const auto& mark : NodeAt(League("Harbour") + "/Meter/Marks").FindAllBelow<SubRankThresholdDisplay>()) {
        // Dividing by 330, the height of the meter, gives the share. Harbour spans 300 points, so
        // the mark for 200 stands at 220, or two thirds. The marks come highest first, as the
        // sub-ranks are listed.
        heights.push_back(mark->GetNode().GetRect()->AnchoredPosition().y / 330);
        EXPECT_FALSE(mark->subRankBaseValue->GetText().empty());
    }
    ASSERT_EQ(heights.size(), 3U);
    EXPECT_NEAR(heights[0], 2.0F / 3, 1e-4);
    EXPECT_NEAR(heights[1], 1.0F / 3, 1e-4);
    EXPECT_NEAR(heights[2], 0, 1e-4);
    const auto summit = NodeAt(League("Summit") + "/Meter/Marks").FindAllBelow<SubRankThresholdDisplay>();
    ASSERT_EQ(summit.size(), 1U);
    // The summit has one sub-rank and no tier above it to measure a share against; its mark stands
    // at the top of the meter, not at 0.
    EXPECT_NEAR(summit[0]->GetNode().GetRect()->AnchoredPosition().y, 330, 1e-3);
    // The same displays serve another tier: the second shows the summit's one mark and hides the rest.
    At<SubRankThresholdSetDisplay>(League("Harbour") + "/Meter/Marks").Display(Tier("Summit"));
    // This search leaves out hidden nodes, so the two marks that harbour needed and the summit
    // does not are no longer counted.
    EXPECT_EQ(NodeAt(League("Harbour") + "/Meter/Marks").FindAllBelow<SubRankThresholdDisplay>().size(), 1U);
}

TEST_F(RankDisplays, TheNextCardCountsToTheNextSubRankAndHidesAtTheTop) {
    OpenList(450, 1200);
    // From 450 the next sub-rank begins at 600, which leaves 150 to go.
    EXPECT_EQ(At<Engine::RichText>("Next/Panel/Remaining").GetText(), "+150");
    EXPECT_EQ(At<DuelRankDisplay>("Best/Rank").showingDuelSubRank.subRank->baseValue, 1200);
    OpenList(1600);
    // Called directly, so that the check does not depend on when the card would next refresh
    // itself.
    At<NextTierDuelRankDisplay>("Cards/Next").UpdateDisplay();
    EXPECT_FALSE(NodeAt("Next/Panel").IsActive());
    // Nothing lies above, so the next card's tap stays where the list is.
    auto& list = At<RankListDisplay>("RankListPopup/Popup/Panel");
    Play("wait 2");
    // Taken after a wait, so that the scrolling from the list's opening is over. The comparison
    // after the tap is exact, and a scroll still running would break it.
    const float before = list.scrollRect->NormalizedPosition().y;
    list.OnTapNextDuelRank();
    Play("wait 2");
    EXPECT_EQ(list.scrollRect->NormalizedPosition().y, before);
}

TEST_F(RankDisplays, WithoutAConfirmedIdentityTheCardsAndMetersShowNothing) {
    // Set before the list opens. The server does hold a rank of 450, but without a confirmed
    // identity it must not appear anywhere.
    server->confirmed = false;
    OpenList(450);
    EXPECT_TRUE(At<DuelRankDisplay>("Current/Rank").showingDuelSubRank.IsNull());
    EXPECT_FALSE(FillShown("Orchard"));
}

class RankChanges : public RankDisplays {
protected:
    RankChangeDisplay& Spawn() {
        FakeIdentity::ProvideFor(server);
        const auto& original = Engine::Content().Load<Engine::Node>("templates/ranks/rank_change");
        return *Engine::Instantiate(original, &NodeAt("Canvas/Main"))->Find<RankChangeDisplay>();
    }

    /// The seconds until the change's callback fires, or -1 after ten.
    float TimeOf(RankChangeDisplay& display, int rank, int amount) {
        display.Display(rank);
        bool done = false;
        // The callback sets a flag that the loop reads once a frame, so the time is right to about
        // one frame, which the tolerances allow for. The limit of ten seconds keeps a change that
        // does not end from hanging the test.
        display.ChangeRank(rank, amount).Then([&] { done = true; });
        float seconds = 0;
        while (!done && seconds < 10) {
            RunFrames();
            seconds += kFrame;
        }
        return done ? seconds : -1;
    }
};

TEST_F(RankChanges, NoChangeWaitsAndAChangeInsideASubRankCountsThenWaits) {
    RankChangeDisplay& display = Spawn();
    // An amount of 0 has nothing to count, so there is just a pause of 1.8 seconds before the
    // callback, and neither pill appears.
    EXPECT_NEAR(TimeOf(display, 110, 0), 1.8, 0.05);
    EXPECT_FALSE(display.rankUp->GetNode().IsActive());
    EXPECT_FALSE(display.rankDown->GetNode().IsActive());

    EXPECT_NEAR(TimeOf(display, 110, 12), 3, 0.1);
    EXPECT_EQ(display.rankText->GetText(), "122");
    EXPECT_TRUE(display.rankUp->GetNode().IsActive());
    // The pill keeps the whole change once the count is over, never a change of nothing.
    EXPECT_EQ(display.rankUpText->GetText(), "+12");
    // 110 and 122 both lie in the sub-rank that begins at 100, so the badge stays as it was.
    EXPECT_EQ(display.duelRankDisplay->showingDuelSubRank.subRank->baseValue, 100);
}

TEST_F(RankChanges, AChangeIntoAnotherSubRankSwapsTheBadge) {
    RankChangeDisplay& display = Spawn();
    display.Display(190);
    display.ChangeRank(190, 30);
    EXPECT_EQ(display.rankUpText->GetText(), "+30");
    // The badge changes once the delay is over, and the extra tenth of a second leaves room for
    // the frame that does it. 190 and 30 make 220, which belongs to 200.
    RunSeconds(display.rankUpDelay + 0.1F);
    EXPECT_EQ(display.duelRankDisplay->showingDuelSubRank.subRank->baseValue, 200);
    // Down across a tier's edge: the badge goes back a tier once the delay is over, and the effect ends the change.
    display.Display(305);
    bool done = false;
    // 305 less 7 is 298, just below orchard's 300, so the tier changes and not merely the
    // sub-rank.
    display.ChangeRank(305, -7).Then([&] { done = true; });
    EXPECT_EQ(display.rankDownText->GetText(), "-7");
    EXPECT_TRUE(display.rankDown->GetNode().IsActive());
    RunSeconds(display.rankDownDelay + 0.1F);
    EXPECT_EQ(display.duelRankDisplay->showingDuelSubRank.duelRank->rankName, "Harbour");
    // Leaves time for the effect to end, which fires the callback, and for the number to come to
    // rest at 298.
    RunSeconds(3);
    EXPECT_TRUE(done);
    EXPECT_EQ(display.rankText->GetText(), "298");
    EXPECT_EQ(display.rankDownText->GetText(), "-7");
}

}  // namespace
