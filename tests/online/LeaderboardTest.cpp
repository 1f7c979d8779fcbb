#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Shared.h"
#include "engine/services/Http.h"
#include "online/leaderboard/LeaderboardManager.h"
#include "online/location/LocationManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

/// Keeps every request until the test answers it.
class HeldHttp final : public Engine::HttpClient {
public:
    struct Held {
        Engine::HttpRequest request;
        std::function<void(const Engine::HttpResponse&)> done;
    };

    void Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) override {
        held.push_back({std::move(request), std::move(done)});
    }
    int InFlight() const override { return static_cast<int>(held.size()); }
    void AwaitAnswers(double) override {}

    /// Answers the oldest request that went to an address beginning so.
    Engine::HttpRequest Answer(const std::string& urlStart, int status, const std::string& body) {
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (it->request.url.starts_with(urlStart)) {
                Held answered = std::move(*it);
                held.erase(it);
                answered.done({.status = status, .body = body, .failure = {}});
                return answered.request;
            }
        }
        ADD_FAILURE() << "nothing was sent to " << urlStart;
        return {};
    }
    int SentTo(const std::string& urlStart) const {
        return static_cast<int>(
            std::ranges::count_if(held, [&](const Held& each) { return each.request.url.starts_with(urlStart); }));
    }

    std::vector<Held> held;
};

constexpr const char* kGeo = "http://127.0.0.1:47300/geo/v1";
constexpr const char* kGlobal = "http://127.0.0.1:47300/leaderboard/v1/players/global";
constexpr const char* kCountry = "http://127.0.0.1:47300/leaderboard/v1/players/country";

class LeaderboardTest : public GameTest {
protected:
    void SetUp() override {
        beforeGame = [this] { http = &Engine::Provide<Engine::HttpClient>(std::make_shared<HeldHttp>()); };
        Restart();
        RunSeconds(0.2f);
    }

    static LeaderboardManager& Leaderboards() { return *LeaderboardManager::Instance(); }
    static LocationManager& Location() { return *LocationManager::Instance(); }
    static LocationInformation& Stored() { return CharacterManager::Player().locationInformation; }

    void AnswerLocation(const std::string& body) {
        http->Answer(kGeo, 200, body);
        RunSeconds(0.1f);
    }

    HeldHttp* http = nullptr;
};

struct Heard final : Engine::Tracked,
                     LocationManager::LocationChangedListener,
                     LocationManager::LocationReceivedListener {
    void OnLocationChanged(const LocationInformation& from, const LocationInformation& to) override {
        events.push_back("changed " + from.countryCode + ">" + to.countryCode);
    }
    void OnLocationReceived() override { events.push_back("received"); }
    std::vector<std::string> events;
};

TEST_F(LeaderboardTest, TheCountryIsAskedAtTheFirstStartAndAgainOnlyOnceTheAnswerIsOlderThanTheInterval) {
    ASSERT_EQ(http->SentTo(kGeo), 1);
    AnswerLocation(R"({"country_code2":"DE","country_name":"Germany","is_eu":true,"ip":"x"})");
    EXPECT_EQ(Stored().countryCode, "DE");
    EXPECT_EQ(Stored().countryName, "Germany");
    EXPECT_GT(Stored().lastUpdated, 0);
    RunSeconds(1);

    struct Case {
        double hoursAway;
        int requests;
    };
    for (const Case& each : {Case{23, 0}, Case{2, 1}, Case{-48, 0}}) {
        Restart(each.hoursAway * 3600);
        RunSeconds(0.2f);
        EXPECT_EQ(http->SentTo(kGeo), each.requests) << each.hoursAway << " hours later";
        EXPECT_EQ(Location().Information().countryCode, "DE");
    }
}

TEST_F(LeaderboardTest, OnlyANewCountryTellsTheChangeListenersAndEveryAnswerTellsTheReceivedOnes) {
    Heard heard;
    Location().AddLocationChangedListener(&heard);
    Location().AddLocationReceivedListener(&heard);
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    const std::int64_t first = Stored().lastUpdated;
    RunSeconds(2);
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    EXPECT_GT(Stored().lastUpdated, first);
    Location().LocationRequestComplete(R"({"country_code2":"FR","country_name":"France"})");
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"changed >DE", "received", "received", "changed DE>FR", "received"}));
}

TEST_F(LeaderboardTest, AnAnswerThatNamesNoCountryOrDoesNotReadLeavesTheStoredOne) {
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    const LocationInformation before = Stored();
    for (const char* reply :
         {R"({"country_code2":"D&country=FR","country_name":"X"})", R"({"country_code2":"de"})",
          R"({"country_code2":"DEU"})", R"({"country_name":"Nowhere"})", "not json", "[1]", R"({"country_code2":7})"}) {
        Location().LocationRequestComplete(reply);
        EXPECT_EQ(Stored().countryCode, before.countryCode) << reply;
        EXPECT_EQ(Stored().lastUpdated, before.lastUpdated) << reply;
    }
    // A failed request changes nothing either.
    http->Answer(kGeo, 500, R"({"country_code2":"FR","country_name":"France"})");
    RunSeconds(0.1f);
    EXPECT_EQ(Stored().countryCode, "DE");
}

TEST_F(LeaderboardTest, ACountryNameIsCutToSixtyFourBytesAtACharacterBoundary) {
    std::string name = "A";
    for (int i = 0; i < 40; ++i)
        name += "\xC3\xA9";  // two bytes each
    Location().LocationRequestComplete(R"({"country_code2":"FR","country_name":")" + name + R"("})");
    EXPECT_EQ(Stored().countryName, name.substr(0, 63));
}

}  // namespace
