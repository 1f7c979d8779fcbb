/*
 * Plays the rewarded-ad offers through scripted taps and checks what each one pays: the ad chest,
 * the lucky wheel, the funds popup and the powerup offer. The fixture puts a recording AdReport in
 * place and gives the sample network time to load an ad. Tests then open an offer, watch or break
 * its ad, and compare wallet, counters and recorded events with values read beforehand. Cool-downs
 * and an owed wheel spin are followed across restarts that stand for time away. Further tests call
 * the video service and the wheel directly, without the ad screen.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <map>

#include "economy/EconomicManager.h"
#include "economy/ads/AdChest.h"
#include "economy/ads/AdManager.h"
#include "economy/ads/LuckyWheel.h"
#include "economy/boxes/GachaManager.h"
#include "economy/counters/InsufficentFundsPopup.h"
#include "economy/shop/StoreServices.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/RichText.h"
#include "engine/scene/Node.h"
#include "goods/wallet/Currency.h"
#include "goods/wallet/Ware.h"
#include "platform/ads/SampleAds.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "profile/time/TimeManager.h"
#include "support/GameTest.h"
#include "support/Soak.h"
#include "ui/shell/UIManager.h"

namespace {

using testing::ElementsAre;

// Takes the bare asset name and adds the folder, so "coin" loads data/currencies/coin.
Mercantile::Currency& CurrencyNamed(const std::string& name) {
    return Engine::Content().Load<Mercantile::Currency>("data/currencies/" + name);
}

int Balance(const std::string& currency) {
    return EconomicManager::GameWallet()[&CurrencyNamed(currency)].IntValue();
}

/// What the ads report, in order.
struct RecordedAds : AdReport {
    void AdStarted(const std::string& adId, const std::string& source) override {
        events.push_back("started " + source);
        ids.push_back(adId);
    }
    void AdViewed(const std::string& serviceName, bool /*completed*/) override {
        events.push_back("viewed " + serviceName);
    }
    void AdCompleted(const std::string& adId, const std::string& source,
                     const std::vector<PrizeEntry>& entries) override {
        // The number of entries becomes part of the event text, so a test that doesn't fix the
        // size of the payout has to match by prefix.
        events.push_back("completed " + source + " " + std::to_string(entries.size()));
        ids.push_back(adId);
    }

    std::vector<std::string> events;
    // Not parallel to events, because AdViewed adds no id. After started, viewed, completed there
    // are three events but two ids, and ids[0] and ids[1] belong to the start and the completion
    // of the same ad.
    std::vector<std::string> ids;
};

class Ads : public GameTest {
protected:
    void SetUp() override {
        Engine::Provide<AdReport>(report);
        // The ad network's first ad is loaded.
        RunSeconds(3.5f);
    }

    static Platform::SampleAds& SampleAds() {
        return dynamic_cast<Platform::SampleAds&>(*Engine::Provided<Engine::RewardedVideoService>());
    }
    static TimeManager::Counter& Counter(std::string_view name) { return TimeManager::Instance()->GetCounter(name); }
    /// Plays the sample ad to its end and closes it.
    void WatchAd() { Play("until AdPlayer/Screen\nwait 5.5\ntap AdPlayer/Screen/Close\nwait 0.5"); }
    // The popup is found while hidden too, which tests rely on when they expect IsDisplayed() to
    // be false. The pointer is dereferenced unchecked, so the popup has to exist in the scene.
    static LuckyWheelDisplay& Wheel() { return *UIManager::Instance()->FindPopup<LuckyWheelDisplay>(); }

    // Shared with the engine's registry, so the tests can go on reading what the ads reported
    // through their own pointer.
    std::shared_ptr<RecordedAds> report = std::make_shared<RecordedAds>();
};

TEST_F(Ads, TheGameStandsStillBehindAnAdAndTheAdChestOpensOnceAfterIt) {
    // Read before the ad, since the test can only judge the difference: exactly one more box than
    // this at the end.
    const int adBoxes = GachaManager::Instance()->GetBoxesOpened(*GachaManager::Instance()->adBox);
    Play("tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\nexpect AdChest/Badge\ntap AdChest/Open\nwait 0.5");
    EXPECT_EQ(Engine::Time::Scale(), 0);
    const double gameTime = Engine::Time::Now();
    // The script's wait ends although the time scale is 0, so it doesn't depend on
    // Engine::Time::Now(). That is what lets the next line show that a whole second passed without
    // moving game time.
    Play("back\nwait 1");
    EXPECT_EQ(Engine::Time::Now(), gameTime);
    EXPECT_EQ(At<Tamsel::Page>("AdChest/Open/State/Loading").IsShowing(), true);
    WatchAd();
    EXPECT_EQ(Engine::Time::Scale(), 1);
    Play("until \"Tap to continue\"\ntap \"Tap to continue\"\nwait 3");
    EXPECT_EQ(GachaManager::Instance()->GetBoxesOpened(*GachaManager::Instance()->adBox), adBoxes + 1);
    EXPECT_THAT(report->events,
                ElementsAre("started Ad Chest", "viewed RewardedVideo", testing::StartsWith("completed Ad Chest")));
    // The id given at the start has to come back at completion, as it is what ties the two reports
    // together.
    EXPECT_EQ(report->ids[0], report->ids[1]);
    EXPECT_THAT(report->ids[0], testing::StartsWith("RewardedVideo_rewardedVideo-"));
    // The fixed prefix is followed by a 15-character identifier, the same length that the video
    // service test expects of ShowingAdIdentifier().
    EXPECT_EQ(report->ids[0].size(), std::string("RewardedVideo_rewardedVideo-").size() + 15);

    // Counting down from the cool-down, with the badge out, and a tap does nothing.
    const int cooldown = AdManager::Instance()->AdChestCooldownTime();
    // The tolerance of 10 seconds covers the box opening and the waits, which run while the
    // counter is already going down.
    EXPECT_NEAR(Counter("AdChest").RemainingTime(), cooldown, 10);
    Play(
        "expect AdChest/Open/State/Counter\nexpect-not AdChest/Badge\ntap AdChest/Open\nwait 1\nexpect-not "
        "AdPlayer/Screen");

    // Time away counts against it.
    Restart(3600);
    RunSeconds(3.5f);
    EXPECT_NEAR(Counter("AdChest").RemainingTime(), cooldown - 3600, 10);
    Play("tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\nexpect AdChest/Open/State/Counter");
    EXPECT_THAT(At<Engine::Label>("AdChest/Open/State/Counter/Time").GetText(),
                FormatCountdown(Counter("AdChest").RemainingTime()));
    // Part of the cool-down has already gone by, so being away for its full length is certain to
    // finish it.
    Restart(cooldown);
    RunSeconds(3.5f);
    Play(
        "tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\nexpect AdChest/Open/State/Available\nexpect "
        "AdChest/Badge");
}

TEST_F(Ads, AnAdThatFailsOrCannotBeShownPaysNobodyAndTheNextAdPaysOnlyItsOwnOffer) {
    const auto& gacha = *GachaManager::Instance();
    const int adBoxes = gacha.GetBoxesOpened(*gacha.adBox);
    // This ad gets as far as its screen and then breaks off by itself. The chest must return to
    // Available, not to its counter, because a failed ad costs the player no cool-down.
    Play(
        "tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\nads fail\ntap AdChest/Open\nuntil "
        "AdPlayer/Screen\nwait 2");
    Play("expect-not AdPlayer/Screen\nwait 3\nexpect AdChest/Open/State/Available");
    // Here the ad is refused before a screen appears, and the offer again stays available.
    Play("ads error\ntap AdChest/Open\nwait 1\nexpect-not AdPlayer/Screen\nexpect AdChest/Open/State/Available");
    // With no ad to be had, the offer shows NotAvailable and drops its badge, and tapping it must
    // not bring up an ad screen.
    Play(
        "ads none\ntap HomeTab\nwait 1\ntap ShopTab\nwait 1.5\nexpect AdChest/Open/State/NotAvailable\nexpect-not "
        "AdChest/Badge\ntap AdChest/Open\nwait 1");
    Play("expect-not AdPlayer/Screen");

    // The wheel's ad opens the wheel, and no box.
    Play("ads ready\nwait 3\ntap HomeTab\nwait 1\ntap WheelOffer/Get");
    WatchAd();
    RunSeconds(1);
    EXPECT_TRUE(Wheel().IsDisplayed());
    // The chest's earlier attempts must leave nothing waiting: if the chest were still listening,
    // the wheel's ad would open a box here.
    EXPECT_EQ(gacha.GetBoxesOpened(*gacha.adBox), adBoxes);
    // The chest was tapped three times, yet one start is expected for it, since only the failing
    // ad reached its screen. The single viewed event belongs to the wheel's ad.
    EXPECT_THAT(report->events, ElementsAre("started Ad Chest", "started Lucky Wheel", "viewed RewardedVideo"));
}

TEST_F(Ads, AWheelSpinLandsItsPrizeUnderThePointerEvenWhenTheBackKeyIsPressedMeanwhile) {
    Play("tap WheelOffer/Get");
    WatchAd();
    Play("until LuckyWheel/Popup/Panel/Spin");
    const auto& slices = Wheel().Slices();
    ASSERT_EQ(slices.size(), 8U);
    std::map<ChancePrize::EnumeratedRarity, int> rarities;
    for (const auto& slice : slices) {
        // Stops the test before GetPrize() is used on an empty slice.
        ASSERT_TRUE(slice->HoldsPrize());
        ++rarities[Wheel().Prizes().GetRarity(slice->GetPrize())];
    }
    // The three counts add up to the eight slices: 1 + 2 + 5. One legendary slice in eight is also
    // the 12.5% that the seeded spins measure.
    EXPECT_EQ(rarities[ChancePrize::EnumeratedRarity::Legendary], 1);
    EXPECT_EQ(rarities[ChancePrize::EnumeratedRarity::Rare], 2);
    EXPECT_EQ(rarities[ChancePrize::EnumeratedRarity::Unusual], 5);

    // Both the back key and a second tap on Spin arrive while the wheel turns. Neither may close
    // it, stop it or start it anew.
    Play("tap LuckyWheel/Popup/Panel/Spin\nwait 1\nback\nwait 1\ntap LuckyWheel/Popup/Panel/Spin\nwait 1");
    EXPECT_TRUE(Wheel().IsDisplayed());
    EXPECT_TRUE(Wheel().IsRotating());
    // The prize is already settled while the wheel is still turning, so it can be read now and
    // compared with where the wheel stops.
    const auto won = Wheel().SelectedSlice()->GetPrize();
    // Taken during the spin, so the later comparison also shows that the prize is not paid before
    // this moment. Wares have no balance to compare, and the 0 is then not used.
    const int before =
        won->type == Prize::Type::Currency ? EconomicManager::GameWallet()[won->currency.currency].IntValue() : 0;
    Play("wait 7");
    EXPECT_TRUE(Wheel().IsComplete());
    // Turns the angle into a distance from upright in either direction: -10 becomes 350, and the
    // smaller of 350 and 10 is 10.
    float z = std::fmod(Wheel().SelectedSlice()->GetNode().Rotation().Angles().z + 360.0f, 360.0f);
    // Eight slices are 45 degrees wide each, so a slice is under the pointer up to 22.5 degrees
    // either way. The limit of 23 leaves half a degree for rounding.
    EXPECT_LT(std::min(z, 360 - z), 23);
    if (won->type == Prize::Type::Currency) {
        EXPECT_EQ(EconomicManager::GameWallet()[won->currency.currency].IntValue(), before + won->currency.IntValue());
    }
    EXPECT_EQ(won->prizeSource, "Lucky Wheel");

    // Under the wheel, the prize is named where its picture does not say what it is.
    Play("wait 2.5");
    const std::string name = LuckyWheelDisplay::PrizeName(*won);
    // An empty name means that the picture says enough, and then the label has to be inactive, not
    // merely blank.
    EXPECT_EQ(NodeAt("Front/PrizeName").IsActiveInScene(), !name.empty());
    EXPECT_EQ(At<Engine::Label>("Front/PrizeName").GetText(), name);
    EXPECT_EQ(
        LuckyWheelDisplay::PrizeName(Prize(Engine::Content().Load<Mercantile::Ware>("data/wares/stones/sunstone"))),
        "Sunstone");
    // A stack of wares is named after the ware inside, "Swap", and not after its group, "Powerup".
    EXPECT_EQ(LuckyWheelDisplay::PrizeName(Prize(Mercantile::MultiWare{
                  "Powerup", Engine::Content().Load<Mercantile::Ware>("data/wares/powerups/swap"), 1})),
              "Swap");
    EXPECT_EQ(LuckyWheelDisplay::PrizeName(Prize(CurrencyNamed("coin").OfAmount(100))), "");

    // A tap closes it; the offer counts down, also across a restart, and comes back after its cool-down.
    Play("tap LuckyWheel/Popup/Panel/Collect\nwait 1\nexpect WheelOffer/Counter");
    EXPECT_FALSE(Wheel().IsDisplayed());
    // The waits since the first tap on Spin add up to 13.5 seconds, within the 9 to 15 allowed
    // here. The cool-down therefore runs from about the spin; counted from Collect, barely a
    // second would have passed and this would fail.
    EXPECT_NEAR(Counter("LuckyWheel").RemainingTime(), 3600 - 12, 3);
    Restart(1800);
    RunSeconds(3.5f);
    Play("expect WheelOffer/Counter");
    // About 3586 seconds were left, less 1800 away and 3.5 of running: roughly 1783, which shows
    // as 00:29:43.
    EXPECT_THAT(At<Engine::Label>("WheelOffer/Counter/Time/Label").GetText(), testing::StartsWith("00:29:"));
    // Fewer than 1800 seconds remain by now, so a second absence of this length ends the
    // cool-down.
    Restart(1800);
    RunSeconds(3.5f);
    Play("expect WheelOffer/Get");
}

TEST_F(Ads, AWatchedAdKeepsItsWheelSpinUntilItIsSpunEvenOverARestart) {
    Play("tap WheelOffer/Get");
    WatchAd();
    Play("until LuckyWheel/Popup/Panel/Spin\nback\nwait 1");
    EXPECT_FALSE(Wheel().IsDisplayed());
    // Nothing was spent: the offer still offers its spin, and the wheel opens again without another ad.
    EXPECT_TRUE(Counter("LuckyWheel").IsCompleted());
    // The baseline for the end of the test, where an unchanged count proves that neither reopening
    // of the wheel needed an ad.
    const auto watched = std::ranges::count(report->events, std::string("viewed RewardedVideo"));
    Play(
        "wait 3\ntap WheelOffer/Get\nwait 1\nexpect-not AdPlayer/Screen\nuntil LuckyWheel/Popup/Panel/Spin\nback\nwait "
        "1");
    Restart();
    // The recorder is provided again for the restarted game. Without it, an ad viewed from here on
    // might go unrecorded and the final count would prove nothing.
    Engine::Provide<AdReport>(report);
    RunSeconds(3.5f);
    Play(
        "tap HomeTab\nwait 1\ntap WheelOffer/Get\nwait 1\nexpect-not AdPlayer/Screen\nuntil "
        "LuckyWheel/Popup/Panel/Spin");
    Play("tap LuckyWheel/Popup/Panel/Spin\nwait 1");
    EXPECT_TRUE(Wheel().IsDisplayed());
    EXPECT_TRUE(Wheel().IsRotating());
    EXPECT_EQ(std::ranges::count(report->events, std::string("viewed RewardedVideo")), watched);
    // Spun, the spin is gone: the offer counts down to the next ad.
    EXPECT_FALSE(CharacterManager::Player().wheelSpinOwed);
    EXPECT_FALSE(Counter("LuckyWheel").IsCompleted());
}

TEST_F(Ads, TheFundsPopupPaysTheRewardOfTheCurrencyItAskedForOncePerCooldown) {
    Play("tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\ntap SilverBox/Buy\nwait 1");
    Play("expect FundsPopup/Popup/Panel/AdOffer\nexpect \"3\"");
    // Read after the refused purchase, so the difference further down is the ad's reward alone.
    const int jewels = Balance("jewel");
    Play("tap FundsPopup/Popup/Panel/AdOffer");
    WatchAd();
    EXPECT_EQ(Balance("jewel"), jewels + 3);
    EXPECT_FALSE(UIManager::Instance()->FindPopup<InsufficentFundsPopup>()->IsDisplayed());
    // The counter is looked up by currency, so using up the jewel offer leaves the coin offer
    // open, as the next steps show.
    EXPECT_NEAR(InsufficentFundsPopup::GetCounter(CurrencyNamed("jewel")).RemainingTime(), 1800, 1);

    // Jewels wait for their cool-down; coins still have theirs.
    Play("tap SilverBox/Buy\nwait 1\nexpect FundsPopup/Popup/Panel\nexpect-not FundsPopup/Popup/Panel/AdOffer");
    Play("tap FundsPopup/Popup/Panel/Ok\nwait 1");
    auto& popup = *UIManager::Instance()->FindPopup<InsufficentFundsPopup>();
    // Opened directly, without a purchase that fails for lack of coins.
    popup.Show(CurrencyNamed("coin"));
    Play("wait 1\nexpect FundsPopup/Popup/Panel/AdOffer\nexpect \"150\"");
    // A currency without a reward never offers an ad.
    popup.Show(CurrencyNamed("ticket"));
    Play("wait 1\nexpect-not FundsPopup/Popup/Panel/AdOffer");
}

TEST_F(Ads, AFailedAdForTheFundsPopupLeavesItUnregisteredSoALaterAdPaysNoCurrency) {
    auto& popup = *UIManager::Instance()->FindPopup<InsufficentFundsPopup>();
    popup.Show(CurrencyNamed("coin"));
    const int coins = Balance("coin");
    // The ad has to fail after its screen is up, when the popup is already waiting for the result.
    // Only then is the network made ready again, with three seconds to load the ad for the wheel.
    Play("wait 1\nads fail\ntap FundsPopup/Popup/Panel/AdOffer\nuntil AdPlayer/Screen\nwait 2\nads ready\nwait 3");
    Play("tap FundsPopup/Popup/Panel/Ok\nwait 1\ntap WheelOffer/Get");
    WatchAd();
    // Had the popup stayed registered, the wheel's ad would have paid its coin reward here. The
    // wheel is open but not spun, so it can't have changed the balance either.
    EXPECT_EQ(Balance("coin"), coins);
    EXPECT_TRUE(Wheel().IsDisplayed());
}

TEST_F(Ads, AnAdPaidPowerupOfferShowsOnlyWithAnAdReadyAndPaysItsStackAfterTheAd) {
    // Both stocks are emptied first. The swap offer is the one paid by an ad, so without ads it
    // has to stay away while the bomb offer appears.
    Play("give powerups/swap 0\ngive powerups/bomb 0\nads none\ntap InventoryTab\nwait 1");
    Play("expect-not SwapOffer\nexpect BombOffer\nads ready\ntap HomeTab\nwait 3\ntap InventoryTab\nwait 1");
    Play("expect SwapOffer/Buy\nexpect \"Watch\"\ntap SwapOffer/Buy");
    WatchAd();
    // The ad pays a stack of two swaps, and with that the offer is gone.
    Play("balance powerups/swap 2\nexpect-not SwapOffer\nexpect-not BombOffer");
    EXPECT_THAT(report->events, ElementsAre("started PowerUp Offer", "viewed RewardedVideo"));
}

TEST_F(Ads, ASkippedVideoCountsAsWatchedAndAFailedOneDoesNot) {
    // Declared before the service and so destroyed after it: the service holds a plain pointer to
    // this listener, which must stay valid for as long as the service lives.
    struct Heard : Engine::Tracked, AdService::AdEventListener {
        void OnAdInitiated(AdService&, const std::string& id) override { seen.emplace_back("initiated " + id); }
        void OnAdComplete(AdService&, const std::string&) override { seen.emplace_back("complete"); }
        void OnAdSkipped(AdService&, const std::string&) override { seen.emplace_back("skipped"); }
        void OnAdFailed(AdService&) override { seen.emplace_back("failed"); }
        void OnAdAvailable(AdService&) override { seen.emplace_back("available"); }
        std::vector<std::string> seen;
    } heard;
    VideoAdService service;
    service.AddAdEventListener(&heard);
    service.OnAdsDidStart("rewardedVideo");
    const std::string first = service.ShowingAdIdentifier();
    service.OnAdsDidFinish("rewardedVideo", Engine::VideoShowResult::Skipped);
    // The identifier lasts only while an ad is showing, which is why the test copies it before
    // finishing the ad.
    EXPECT_EQ(service.ShowingAdIdentifier(), "");
    service.OnAdsDidStart("rewardedVideo");
    const std::string second = service.ShowingAdIdentifier();
    service.OnAdsDidFinish("rewardedVideo", Engine::VideoShowResult::Failed);
    // An error outside of a showing ad reaches listeners through the same OnAdFailed, hence the
    // two "failed" entries at the end of the list.
    service.OnAdsDidError("no fill");
    EXPECT_NE(first, second);
    EXPECT_EQ(first.size(), 15U);
    // The skipped video is heard as "complete" and OnAdSkipped is not called, so a listener that
    // pays on completion pays for a skipped ad too.
    EXPECT_THAT(heard.seen, ElementsAre("initiated RewardedVideo_rewardedVideo-" + first, "complete",
                                        "initiated RewardedVideo_rewardedVideo-" + second, "failed", "failed"));
}

TEST(Wheel, TheTargetRangeAndTheStepsFollowTheSlicesAngle) {
    struct Case {
        float worldZ;
        float low;
        float high;
    };
    // The middle of the range is the slice's angle turned back, modulo 360, with half a slice on
    // both sides. An angle of 90 gives 270 and so 247.5 to 292.5; -90 and 270 are the same
    // direction and give the same range.
    for (const Case& each : {Case{0, -22.5f, 22.5f}, Case{90, 247.5f, 292.5f}, Case{-90, 67.5f, 112.5f},
                             Case{270, 67.5f, 112.5f}, Case{180, 157.5f, 202.5f}}) {
        const auto [low, high] = LuckyWheelDisplay::TargetRange(each.worldZ, 45);
        EXPECT_FLOAT_EQ(low, each.low) << each.worldZ;
        EXPECT_FLOAT_EQ(high, each.high) << each.worldZ;
    }
    EXPECT_FLOAT_EQ(LuckyWheelDisplay::TurnStep(0, 1800, 27), 27);
    // The step shrinks near the target instead of just being cut off at it: with 100 still to go,
    // 27 has already dropped to 2.
    EXPECT_FLOAT_EQ(LuckyWheelDisplay::TurnStep(1700, 1800, 27), 2);
}

TEST(Wheel, CountdownsShowHoursOfTheDayMinutesAndSeconds) {
    EXPECT_EQ(FormatCountdown(90), "00:01:30");
    EXPECT_EQ(FormatCountdown(45 * 60), "00:45:00");
    // Hours wrap at a day, so 25 hours show as 01. Only countdowns shorter than 24 hours read
    // correctly.
    EXPECT_EQ(FormatCountdown(25 * 3600), "01:00:00");
    EXPECT_EQ(FormatCountdown(0), "00:00:00");
}

// The long form is `scripts/soak wheel`.
TEST_F(Ads, SeededSpinsPickEverySliceAlikeAndStopUnderThePointer) {
    const int spins = SoakRounds(2000);
    LuckyWheelDisplay& wheel = Wheel();
    wheel.Display();
    RunSeconds(1);
    std::vector<int> chosen(8);
    int legendary = 0;
    float widest = 0;
    int longestSteps = 0;
    for (int spin = 0; spin < spins; ++spin) {
        wheel.Open();
        ASSERT_TRUE(wheel.Spin());
        // Starts at one because the call to Turn() that ends the loop returns false and isn't
        // counted inside it.
        int steps = 1;
        while (wheel.Turn()) {
            ++steps;
        }
        longestSteps = std::max(longestSteps, steps);
        const auto& slices = wheel.Slices();
        const auto at = std::ranges::find(slices, wheel.SelectedSlice());
        ++chosen[at - slices.begin()];
        // The comparison adds 1 or 0.
        legendary +=
            wheel.Prizes().GetRarity(wheel.SelectedSlice()->GetPrize()) == ChancePrize::EnumeratedRarity::Legendary;
        const float z = std::fmod(wheel.SelectedSlice()->GetNode().Rotation().Angles().z + 360.0f, 360.0f);
        widest = std::max(widest, std::min(z, 360 - z));
        if (spin % 100 == 0) {
            RunFrames(1);
        }
    }
    // 300 spins either way in 80,000, and 0.35 percentage points for the legendary slice: about three deviations.
    const double scale = std::sqrt(spins / 80000.0);
    for (const int count : chosen) {
        EXPECT_NEAR(count, spins / 8.0, 300 * scale);
    }
    EXPECT_NEAR(100.0 * legendary / spins, 12.5, 0.35 / scale);
    EXPECT_LT(widest, 23);
    // Turns are counted in fixed steps and converted to seconds. The scripted spin test waits 10
    // seconds in all after its first tap, which this bound keeps sufficient.
    EXPECT_LE(longestSteps * Engine::Time::kFixedStep, 8.5);
    std::cout << spins << " spins: slices " << testing::PrintToString(chosen) << ", legendary "
              << 100.0 * legendary / spins << "%, farthest stop " << widest << " degrees, longest spin "
              << longestSteps * Engine::Time::kFixedStep << " s\n";
}

}  // namespace
