/*
 * Drives the game or calls the analytics directly, then checks what each service was given by
 * reading back the JSON lines in its file under the data folder. Lines is the common way in: it
 * returns the parameters of the lines with one call and one name, in file order, so the last
 * element is the newest. Events for the backend are kept in memory by EventBackend instead. The
 * files keep growing through a test, even across Restart, so expected counts are running totals.
 * The last test needs no game and checks the text forms of single values.
 */
#include <fstream>

#include "OnlineStandIns.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "engine/services/Backend.h"
#include "engine/storage/JsonValue.h"
#include "game/campaign/ChallengeManager.h"
#include "game/campaign/CharacterProfile.h"
#include "online/analytics/Analytics.h"
#include "online/analytics/AnalyticsV2Events.h"
#include "online/backend/BackendAuth.h"
#include "platform/ads/SampleAds.h"
#include "support/GameTest.h"

using Engine::JsonValue;

namespace {

/// A backend that only keeps the player events it is handed.
class EventBackend final : public QuietBackend {
public:
    // The body is parsed on arrival so that tests can compare its dump. The answer callback is
    // left uncalled, so nothing that waits for the result of a write runs here.
    void WritePlayerEvent(const std::string& name, const std::string& bodyJson, Done<Engine::BackendNothing>) override {
        events.emplace_back(name, JsonValue::Parse(bodyJson));
    }

    std::vector<std::pair<std::string, JsonValue>> events;
};

class AnalyticsTest : public GameTest {
protected:
    /// The lines of one service's file with this call and name.
    std::vector<JsonValue> Lines(const std::string& file, std::string_view call, std::string_view name) {
        // Tasks are waited for before the file is opened, or lines that they have yet to write
        // would be missing from the result.
        Engine::WaitForTasks();
        // A file that does not exist reads as one without lines, so the result is then empty
        // rather than an error.
        std::ifstream stream(GetOptions().dataFolder + "/analytics/" + file);
        std::vector<JsonValue> found;
        for (std::string line; std::getline(stream, line);) {
            JsonValue value = JsonValue::Parse(line);
            const JsonValue* named = value.Find("name");
            // Every line must have a "call", as it is read without a check, but a line without a
            // "name" counts as named "". That is how the nameless purchase lines are asked for.
            if (value.Find("call")->AsText() == call && (named != nullptr ? named->AsText() : "") == name) {
                // A matching line without parameters still adds a null value, so the size of the
                // result is the number of matching lines.
                found.push_back(value.Find("params") != nullptr ? *value.Find("params") : JsonValue());
            }
        }
        return found;
    }
};

TEST_F(AnalyticsTest, TheSettingsReachTheirServicesAtEveryStart) {
    // The first pass checks the start made before the test body, and each later one the Restart
    // that ended the pass before. The files are kept between starts, so pass 3 expects three lines
    // of each.
    for (int start = 1; start <= 3; ++start) {
        const auto stats = Lines("stats.jsonl", "event", "Settings");
        ASSERT_EQ(stats.size(), static_cast<std::size_t>(start));
        // The stats service gets each value as a string that holds JSON text, so On arrives with
        // its own quotes and they show escaped in the dump.
        EXPECT_EQ(stats.back().Dump(),
                  R"({"Sound":"\"On\"","Music":"\"On\"","Quality":"\"High\"","Language":"\"english\""})");
        EXPECT_EQ(Lines("database.jsonl", "event", "settings").size(), static_cast<std::size_t>(start));
        // The event service's start comes first, and the launch once a start.
        EXPECT_EQ(Lines("eventsdk.jsonl", "launch", "appLaunched").size(), static_cast<std::size_t>(start));
        Restart();
    }
}

TEST_F(AnalyticsTest, EachServiceGetsTheEventInItsOwnForm) {
    Analytics::RegisterAd("Rewarded", true);
    const auto stats = Lines("stats.jsonl", "event", "Ad Views");
    ASSERT_EQ(stats.size(), 1U);
    EXPECT_EQ(stats[0].Dump(), R"({"Completed":"\"True\"","Service":"\"Rewarded\""})");
    const auto database = Lines("database.jsonl", "event", "ad_views");
    ASSERT_EQ(database.size(), 1U);
    // The database gets a list of typed entries with the bare text, where the stats service has a
    // quoted one. The event's name differs as well: "Ad Views" there is "ad_views" here.
    EXPECT_EQ(database[0].Dump(), R"([{"name":"Completed","type":"string","value":"True"},)"
                                  R"({"name":"Service","type":"string","value":"Rewarded"}])");
    // The first catalogue goes to neither the attribution nor the event service.
    EXPECT_TRUE(Lines("attribution.jsonl", "event", "ad_views").empty());
    EXPECT_TRUE(Lines("eventsdk.jsonl", "event", "Ad Views").empty());
}

TEST_F(AnalyticsTest, TheSecondCatalogueKeepsNullsOnlyInTheEventServicesBody) {
    AnalyticsV2Events::LevelLoadingStartedEvent event;
    event.level = 7;
    event.challenge_pins_spent = 1;
    Analytics::LogEvent(decltype(event)::eventName, event, Analytics::kV2);
    const auto body = Lines("eventsdk.jsonl", "event", "levelLoadingStarted");
    ASSERT_EQ(body.size(), 1U);
    // The id was never set and stays as a null in this body, and numbers remain numbers. The two
    // other services below leave the id out, start each key with a capital and turn 7 into "7".
    EXPECT_EQ(body[0].Dump(), R"({"id":null,"level":7,"challenge_pins_spent":1})");
    const auto attribution = Lines("attribution.jsonl", "event", "levelloadingstarted");
    ASSERT_EQ(attribution.size(), 1U);
    EXPECT_EQ(attribution[0].Dump(), R"({"Level":"7","Challenge_pins_spent":"1"})");
    const auto social = Lines("social.jsonl", "appEvent", "levelLoadingStarted");
    ASSERT_EQ(social.size(), 1U);
    EXPECT_EQ(social[0].Find("parameters")->Dump(), R"({"Level":"7","Challenge_pins_spent":"1"})");
}

TEST_F(AnalyticsTest, TheBackendGetsTheFirstCatalogueOnlyWhileLoggedIn) {
    // Provide hands back the EventBackend itself, which is what lets the test read its events.
    auto& backend = Engine::Provide<Engine::BackendService>(std::make_shared<EventBackend>());
    auto& challenger = *ChallengeManager::Instance()->CurrentChallenger();
    Analytics::RegisterSpending(challenger);
    EXPECT_TRUE(backend.events.empty());
    EXPECT_EQ(Lines("stats.jsonl", "event", "Spend").size(), 1U);

    // Only the flag is set, with no login made. The spending registered before it is not sent
    // later: after the second one the backend holds one event and the stats file two.
    At<BackendAuth>("Auth").IsLoggedIn = true;
    Analytics::RegisterSpending(challenger);
    ASSERT_EQ(backend.events.size(), 1U);
    EXPECT_EQ(backend.events[0].first, "spend");
    // A challenge has no item group: no service hears of one.
    EXPECT_EQ(backend.events[0].second.Dump(), R"({"Item Type":"Challenge","Item":")" + challenger.Name() +
                                                   R"(","Spent Amount":"1","Spent Currency":"ticket"})");
    const auto stats = Lines("stats.jsonl", "event", "Spend");
    ASSERT_EQ(stats.size(), 2U);
    EXPECT_EQ(stats[1].Find("Item Group"), nullptr);

    // The second catalogue never goes to the backend.
    AnalyticsV2Events::GameRatedEvent rated;
    Analytics::LogEvent(decltype(rated)::eventName, rated, Analytics::kV2);
    EXPECT_EQ(backend.events.size(), 1U);
}

TEST_F(AnalyticsTest, ACompletedPurchaseReachesTheSocialServiceAsAPurchase) {
    AnalyticsV2Events::TransactionCompletedEvent event;
    event.amount = 4.99F;
    event.currency = "USD";
    event.coins_obtained = 500;
    Analytics::LogEvent(decltype(event)::eventName, event, Analytics::kV2);
    // Purchase lines carry no name, so the empty one selects them.
    const auto purchases = Lines("social.jsonl", "purchase", "");
    ASSERT_EQ(purchases.size(), 1U);
    // The float keeps its short decimal form; widened to a double it would read about 4.98999977.
    EXPECT_EQ(purchases[0].Find("amount")->Dump(), "4.99");
    EXPECT_EQ(purchases[0].Find("currency")->AsText(), "USD");
    const JsonValue& parameters = *purchases[0].Find("parameters");
    EXPECT_EQ(parameters.Find("Amount")->AsText(), "4.99");
    EXPECT_EQ(parameters.Find("Coins_obtained")->AsText(), "500");
    // Nobody set the jewels, yet their zero is sent, unlike the unset fields further down, which
    // are left out.
    EXPECT_EQ(parameters.Find("Jewels_obtained")->AsText(), "0");
    EXPECT_EQ(parameters.Find("Receipt_date")->AsText(), R"("")");
    // Unset, so absent: neither the receipt nor a store id.
    EXPECT_EQ(parameters.Find("Receipt_info"), nullptr);
    EXPECT_EQ(parameters.Find("Store_tx_id"), nullptr);
    // The purchase call takes the place of the ordinary event, so the social service does not hear
    // of the same transaction twice.
    EXPECT_TRUE(Lines("social.jsonl", "appEvent", "transactionCompleted").empty());
}

TEST_F(AnalyticsTest, WatchedFailedAndSkippedAdsEachLogTheirEventsOnce) {
    const auto count = [&](const std::string& file, std::string_view call, std::string_view name) {
        return Lines(file, call, name).size();
    };
    // Looks the service up at each use. The cast to a reference throws std::bad_cast if the
    // provided service is not a SampleAds.
    const auto sampleAds = [] {
        return &dynamic_cast<Platform::SampleAds&>(*Engine::Provided<Engine::RewardedVideoService>());
    };
    // The counts are totals since the test began, not per step. Started, viewed and completed go 1
    // 1 1 after the watched ad, 2 1 1 after the failed one, 3 2 1 after the skipped one and 3 2 2
    // once another box has opened.
    const auto expectCounts = [&](std::size_t started, std::size_t viewed, std::size_t completed,
                                  const std::string& when) {
        EXPECT_EQ(count("eventsdk.jsonl", "event", "adStarted"), started) << when;
        EXPECT_EQ(count("stats.jsonl", "event", "Ad Views"), viewed) << when;
        EXPECT_EQ(count("database.jsonl", "event", "ad_views"), viewed) << when;
        EXPECT_EQ(count("eventsdk.jsonl", "event", "adCompleted"), completed) << when;
        EXPECT_EQ(count("social.jsonl", "appEvent", "Video Ad Seen"), completed) << when;
    };
    // The ad network's first ad is loaded.
    RunSeconds(3.5f);

    // Watched to its end: the ad chest's box opens, and tells what it gave.
    Play("tap ShopTab\nwait 1\ndrag Shop/Offers 0 1400\nwait 1.5\ntap AdChest/Open\nuntil AdPlayer/Screen");
    Play("wait 5.5\ntap AdPlayer/Screen/Close\nwait 0.5\nuntil \"Tap to continue\"\ntap \"Tap to continue\"\nwait 3");
    expectCounts(1, 1, 1, "watched");
    // A failed expectation inside the lambda does not end the test, so it is ended here: the later
    // totals build on these, and back() on an empty list is undefined.
    ASSERT_FALSE(HasFailure());
    const JsonValue started = Lines("eventsdk.jsonl", "event", "adStarted").back();
    EXPECT_EQ(started.Find("source")->AsText(), "Ad Chest");
    EXPECT_EQ(Lines("stats.jsonl", "event", "Ad Views").back().Dump(),
              R"({"Completed":"\"True\"","Service":"\"RewardedVideo\""})");
    const JsonValue completed = Lines("eventsdk.jsonl", "event", "adCompleted").back();
    // The shared id ties the completion to the start of the same ad.
    EXPECT_EQ(completed.Find("id")->AsText(), started.Find("id")->AsText());
    EXPECT_EQ(completed.Find("source")->AsText(), "Ad Chest");
    EXPECT_EQ(completed.Find("coins_obtained")->Dump(), "0");
    const JsonValue& prizes = *completed.Find("prize_obtained");
    ASSERT_FALSE(prizes.AsArray().empty());
    // What the box gives is not fixed by the test, so only the form of each prize is checked: a
    // named item, a quantity above zero and one of four types.
    for (const JsonValue& prize : prizes.AsArray()) {
        EXPECT_FALSE(prize.Find("item")->AsText().empty()) << prize.Dump();
        EXPECT_GT(prize.Find("quantity")->AsDouble(), 0) << prize.Dump();
        EXPECT_TRUE(prize.Find("type")->AsText() == "Currency" || prize.Find("type")->AsText() == "Powerup" ||
                    prize.Find("type")->AsText() == "Ware" || prize.Find("type")->AsText() == "MultiWare")
            << prize.Dump();
    }
    EXPECT_EQ(Lines("social.jsonl", "appEvent", "Video Ad Seen").back().Find("parameters")->Dump(),
              R"({"id":")" + started.Find("id")->AsText() + R"("})");

    // Failed while it played: it began, and that is all.
    Play(
        "ads fail\ntap HomeTab\nwait 1\ntap WheelOffer/Get\nuntil AdPlayer/Screen\nwait 2\nexpect-not AdPlayer/Screen");
    // Only the started count moves, from 1 to 2.
    expectCounts(2, 1, 1, "failed");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Lines("eventsdk.jsonl", "event", "adStarted").back().Find("source")->AsText(), "Lucky Wheel");

    // Skipped: counted as watched, and the next box that opens tells what it gave.
    Play("ads ready\nwait 3\ntap WheelOffer/Get\nuntil AdPlayer/Screen");
    // The skip is reported by hand while the ad is still on screen, and the screen is closed
    // afterwards. Views rise by one only, so the closing does not count the ad again.
    sampleAds()->Finished(Engine::VideoShowResult::Skipped);
    Play("wait 5.5\ntap AdPlayer/Screen/Close\nwait 1");
    expectCounts(3, 2, 1, "skipped");
    ASSERT_FALSE(HasFailure());
    Play("back\nwait 1\nbox wood\nuntil \"Tap to continue\"\ntap \"Tap to continue\"\nwait 3");
    expectCounts(3, 2, 2, "the box after the skipped ad");
    ASSERT_FALSE(HasFailure());
    // The box was opened by a script command, yet the completion keeps the source of the skipped
    // ad that it was waiting for.
    EXPECT_EQ(Lines("eventsdk.jsonl", "event", "adCompleted").back().Find("source")->AsText(), "Lucky Wheel");
}

TEST(AnalyticsConversions, ValuesTakeTheirJsonTextForms) {
    using V = Analytics::Value;
    // Some cases guard against a particular loss. 9007199254740993 is 2^53 + 1, which a double
    // cannot hold, and 4.99F must not show its widened digits. Text beyond ASCII is escaped as
    // UTF-16, so the four-byte character U+1F3B2 becomes the pair d83c dfb2.
    const std::vector<std::pair<V, std::string>> cases = {
        {V("Win"), R"("Win")"},
        {V("a \"b\" \\ \n\t\r\b\f"), R"("a \"b\" \\ \n\t\r\b\f")"},
        {V("caf\xC3\xA9 \xF0\x9F\x8E\xB2"), R"("caf\u00e9 \ud83c\udfb2")"},
        {V(true), "true"},
        {V(std::int32_t{-12}), "-12"},
        {V(std::int64_t{9007199254740993}), "9007199254740993"},
        {V(2.5F), "2.5"},
        {V(4.99F), "4.99"},
        {V(0.1), "0.1"},
        {V(Analytics::Enumerated{"Bot"}), R"("Bot")"},
        {V(Analytics::List{V(Analytics::Map{{"id", V("bomb")}, {"quantity", V(std::int32_t{2})}})}),
         R"([{"id":"bomb","quantity":2}])"},
        {V(), "null"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(Analytics::JsonText(value), text);
    }
    EXPECT_EQ(Analytics::AmountText(150), "150");
    EXPECT_EQ(Analytics::AmountText(2.5), "2.5");
}

}  // namespace
