/*
 * Follows the leaderboards from the country lookup through the board requests to the rows on
 * screen. An HTTP client that holds each request lets a test decide when and in what order the
 * answers come, which matters for replies that are late or overtaken. The first tests use the
 * location and leaderboard managers directly, with replies built as JSON text. The screen tests
 * add an identity with a rank and open the real page, then read its labels, badges and flags.
 * After an answer the engine has to run for a moment before the results are read.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OnlineStandIns.h"
#include "engine/base/Shared.h"
#include "engine/scene/Rect.h"
#include "engine/services/Backend.h"
#include "engine/services/Http.h"
#include "online/backend/BackendManager.h"
#include "online/leaderboard/LeaderboardDisplays.h"
#include "online/leaderboard/LeaderboardManager.h"
#include "online/location/LocationManager.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "support/GameTest.h"

namespace {

/// Keeps every request until the test answers it.
class HeldHttp final : public Engine::HttpClient {
public:
    // A request together with the callback that its sender waits on.
    struct Held {
        Engine::HttpRequest request;
        std::function<void(const Engine::HttpResponse&)> done;
    };

    // Nothing is called back here, so a sender sees no answer before the test gives one.
    void Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) override {
        held.push_back({std::move(request), std::move(done)});
    }
    int InFlight() const override { return static_cast<int>(held.size()); }
    // Returns at once: waiting for answers that the test itself must give would not end.
    void AwaitAnswers(double) override {}

    /// Answers the oldest request that went to an address beginning so.
    Engine::HttpRequest Answer(const std::string& urlStart, int status, const std::string& body) {
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (it->request.url.starts_with(urlStart)) {
                // Taken out of the list before the callback runs. The callback may send another
                // request, which adds to the list and would leave the iterator pointing at nothing
                // valid.
                Held answered = std::move(*it);
                held.erase(it);
                answered.done({.status = status, .body = body, .failure = {}});
                // Handed back so that a test can check the full address of what it answered.
                return answered.request;
            }
        }
        // Marks the test as failed without stopping it, and returns an empty request.
        ADD_FAILURE() << "nothing was sent to " << urlStart;
        return {};
    }
    // Counts requests that are still unanswered; those already answered have left the list.
    int SentTo(const std::string& urlStart) const {
        return static_cast<int>(
            std::ranges::count_if(held, [&](const Held& each) { return each.request.url.starts_with(urlStart); }));
    }

    std::vector<Held> held;
};

// Used as beginnings of addresses, since the country board's address goes on with a query after
// this part.
constexpr const char* kGeo = "http://127.0.0.1:47300/geo/v1";
constexpr const char* kGlobal = "http://127.0.0.1:47300/leaderboard/v1/players/global";
constexpr const char* kCountry = "http://127.0.0.1:47300/leaderboard/v1/players/country";

// Starts the game anew with a held HTTP client, so that even the requests made during the start
// wait for the test.
class LeaderboardTest : public GameTest {
protected:
    void SetUp() override {
        // Set before Restart so that the client is in place when the game starts. A later Restart
        // installs a new client with an empty list, and http then points to that one.
        beforeGame = [this] { http = &Engine::Provide<Engine::HttpClient>(std::make_shared<HeldHttp>()); };
        Restart();
        // Gives the game time to send what it asks for at its start, such as the country.
        RunSeconds(0.2f);
    }

    static LeaderboardManager& Leaderboards() { return *LeaderboardManager::Instance(); }
    static LocationManager& Location() { return *LocationManager::Instance(); }
    static LocationInformation& Stored() { return CharacterManager::Player().locationInformation; }

    // Answers the lookup that the game sent by itself. Tests that call LocationRequestComplete
    // skip the request and hand over the text directly.
    void AnswerLocation(const std::string& body) {
        http->Answer(kGeo, 200, body);
        RunSeconds(0.1f);
    }

    // Not owned here. It changes with each Restart, so a reference taken from it must not be kept
    // across one.
    HeldHttp* http = nullptr;
};

// Writes both kinds of event into one list, so the order between them can be checked too.
struct Heard final : Engine::Tracked,
                     LocationManager::LocationChangedListener,
                     LocationManager::LocationReceivedListener {
    void OnLocationChanged(const LocationInformation& from, const LocationInformation& to) override {
        events.push_back("changed " + from.countryCode + ">" + to.countryCode);
    }
    void OnLocationReceived() override { events.emplace_back("received"); }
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
    // The clock moves on from case to case, and the answer was stored at hour 0. 23 h later it is
    // fresh enough; 23 + 2 = 25 h later it is asked for again. Going back 48 h puts the clock 23 h
    // before the answer, which counts as fresh and not as expired.
    for (const Case& each : {Case{23, 0}, Case{2, 1}, Case{-48, 0}}) {
        Restart(each.hoursAway * 3600);
        RunSeconds(0.2f);
        EXPECT_EQ(http->SentTo(kGeo), each.requests) << each.hoursAway << " hours later";
        // The request of the second case is left unanswered, and the stored country stays in use
        // meanwhile.
        EXPECT_EQ(Location().Information().countryCode, "DE");
    }
}

TEST_F(LeaderboardTest, OnlyANewCountryTellsTheChangeListenersAndEveryAnswerTellsTheReceivedOnes) {
    Heard heard;
    Location().AddLocationChangedListener(&heard);
    Location().AddLocationReceivedListener(&heard);
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    const std::int64_t first = Stored().lastUpdated;
    // Lets the clock move on so that a renewed time of update differs from the first.
    RunSeconds(2);
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    EXPECT_GT(Stored().lastUpdated, first);
    Location().LocationRequestComplete(R"({"country_code2":"FR","country_name":"France"})");
    // The first country is a change from nothing, the repeated DE is not a change, and FR is one
    // again. On a change, those listeners hear of it before the ones for received answers.
    EXPECT_EQ(heard.events,
              (std::vector<std::string>{"changed >DE", "received", "received", "changed DE>FR", "received"}));
}

TEST_F(LeaderboardTest, AnAnswerThatNamesNoCountryOrDoesNotReadLeavesTheStoredOne) {
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    const LocationInformation before = Stored();
    // A code must be two capital letters. The first reply carries a query parameter within the
    // code, which must not get into the board's address; the others are in small letters, too
    // long, missing, not an object or not text.
    for (const char* reply :
         {R"({"country_code2":"D&country=FR","country_name":"X"})", R"({"country_code2":"de"})",
          R"({"country_code2":"DEU"})", R"({"country_name":"Nowhere"})", "not json", "[1]", R"({"country_code2":7})"}) {
        Location().LocationRequestComplete(reply);
        EXPECT_EQ(Stored().countryCode, before.countryCode) << reply;
        // The time of update has to stay as well, because its age decides when the country is
        // asked for again.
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
    // The name has 1 + 40 × 2 = 81 bytes. A cut after 64 would fall inside the 32nd two-byte
    // letter, so the result ends after the 31st: 1 + 31 × 2 = 63 bytes.
    EXPECT_EQ(Stored().countryName, name.substr(0, 63));
}

// One row as the server sends it, with an index that counts from 0 and a rank of 1000 - index. The
// country stands in quotes, so passing null gives the text and not a JSON null.
std::string Row(int index, const std::string& id, const std::string& country = "DE") {
    return R"({"userId":")" + id + R"(","index":)" + std::to_string(index) + R"(,"username":"P)" + id +
           R"(","country":")" + country + R"(","rank":)" + std::to_string(1000 - index) +
           R"(,"pastIndex":3,"wins":1,"losses":2})";
}

// A whole reply: a top list of the given length with the ids t0, t1 and so on, then the rows
// around the player. The upper and lower arguments are rows joined by commas and may be empty;
// player is one JSON object or null.
std::string Reply(int top, const std::string& upper, const std::string& lower, const std::string& player) {
    std::string players;
    for (int i = 0; i < top; ++i)
        players += (i > 0 ? "," : "") + Row(i, "t" + std::to_string(i));
    return R"({"data":{"players":[)" + players + R"(],"upperClosePlayers":[)" + upper + R"(],"lowerClosePlayers":[)" +
           lower + R"(],"player":)" + player + R"(,"total":1234567}})";
}

// Counts how often a board tells its listeners, which shows an update even when the rows stay the
// same.
struct Updates final : Engine::Tracked, LeaderboardManager::Board::LeaderboardUpdatedListener {
    void OnLeaderboardUpdated(LeaderboardManager::Board&) override { ++count; }
    int count = 0;
};

// Positions on a board count from 1, one more than the index in the reply.
std::vector<int> Positions(const LeaderboardManager::Board& board) {
    std::vector<int> positions;
    for (const PlayerEntry& row : board.Entries())
        positions.push_back(row.index);
    return positions;
}

TEST_F(LeaderboardTest, ABoardListsTheTopThenThePlayersAroundTheOwnRowInOrderOfPosition) {
    Leaderboards().UpdateLeaderboards();
    const std::string reply = Reply(50, Row(120, "u120") + "," + Row(121, "u121", "null"),
                                    Row(123, "u123") + "," + Row(124, "u124"), Row(122, "self"));
    http->Answer(kGlobal, 200, reply);
    RunSeconds(0.1f);
    const LeaderboardManager::Board& board = Leaderboards().GlobalBoard();
    std::vector<int> expected;
    for (int i = 1; i <= 50; ++i)
        expected.push_back(i);
    // Indexes 120 to 124 in the reply become positions 121 to 125: two players above, the own row
    // and two below.
    for (int i = 121; i <= 125; ++i)
        expected.push_back(i);
    EXPECT_EQ(Positions(board), expected);
    EXPECT_EQ(board.TotalEntries(), 1234567);
    // The top list fills entries 0 to 49 and the two upper players 50 and 51, so the own row is
    // entry 52.
    EXPECT_EQ(board.Entries()[52].userId, "self");
    EXPECT_FALSE(board.Entries()[51].country.has_value()) << "the text null is no country";
    EXPECT_EQ(board.Entries()[0].country, "DE");
    EXPECT_EQ(board.Entries()[0].username, "Pt0");
    EXPECT_EQ(board.Entries()[0].rank, 1000);

    // Inside the top list the own row, and close players already listed, come once; equal positions keep their order.
    Leaderboards().UpdateLeaderboards();
    http->Answer(kGlobal, 200,
                 Reply(3, Row(1, "again") + "," + Row(3, "tie-a") + "," + Row(3, "tie-b"), Row(2, "t2"), Row(1, "t1")));
    RunSeconds(0.1f);
    EXPECT_EQ(Positions(board), (std::vector<int>{1, 2, 3, 4, 4}));
    EXPECT_EQ(board.Entries()[3].userId, "tie-a");
    EXPECT_EQ(board.Entries()[4].userId, "tie-b");
}

TEST_F(LeaderboardTest, AnEmptyTopListStillShowsThePlayersAroundTheOwnRowButNotARowWithoutAnId) {
    Leaderboards().UpdateLeaderboards();
    // The own row has an index but no id and is left out, so position 2 is missing from the
    // result.
    http->Answer(kGlobal, 200, Reply(0, Row(0, "a"), Row(2, "b"), R"({"index":1})"));
    RunSeconds(0.1f);
    EXPECT_EQ(Positions(Leaderboards().GlobalBoard()), (std::vector<int>{1, 3}));
}

TEST_F(LeaderboardTest, AFailedOrUnreadableReplyLeavesTheRowsAndOneWithoutPlayersKeepsThemButTellsTheListeners) {
    Updates updates;
    Leaderboards().GlobalBoard().AddLeaderboardUpdatedListener(&updates);
    Leaderboards().UpdateLeaderboards();
    http->Answer(kGlobal, 200, Reply(2, "", "", "null"));
    RunSeconds(0.1f);
    ASSERT_EQ(updates.count, 1);
    const std::vector<int> before = Positions(Leaderboards().GlobalBoard());
    struct Case {
        int status;
        const char* body;
        // How often the listeners are told: 0 for a reply that failed or could not be read, 1 for
        // one that reads but brings no players.
        int told;
    };
    // The first body would clear the board if its status were ignored. The last has a total but no
    // players, and the earlier total of 1234567 must stand beside the rows that were kept.
    for (const Case& each :
         {Case{500, R"({"data":{"players":[],"total":0}})", 0}, Case{401, "", 0}, Case{200, "<html>", 0},
          Case{200, R"({"data":{"players":[{"index":"one"}]}})", 0},
          Case{200, R"({"data":{"players":[{"index":-4}]}})", 0}, Case{200, R"({"data":{"players":{}}})", 0},
          Case{200, R"({"data":7})", 0}, Case{200, R"({"other":1})", 1}, Case{200, R"({"data":{"total":5}})", 1}}) {
        updates.count = 0;
        Leaderboards().GlobalBoard().UpdateLeaderboard();
        http->Answer(kGlobal, each.status, each.body);
        RunSeconds(0.1f);
        EXPECT_EQ(Positions(Leaderboards().GlobalBoard()), before) << each.body;
        EXPECT_EQ(Leaderboards().GlobalBoard().TotalEntries(), 1234567) << each.body;
        EXPECT_EQ(updates.count, each.told) << each.status << " " << each.body;
    }
}

TEST_F(LeaderboardTest, TheCountryBoardAsksForTheCountryEscapedAndAChangeOfCountryFetchesOnlyIt) {
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    RunSeconds(0.1f);
    EXPECT_EQ(http->SentTo(kCountry), 1) << "a new country fetches its board";
    EXPECT_EQ(http->SentTo(kGlobal), 0);
    // The empty object is a valid reply without players, enough to complete the request.
    EXPECT_EQ(http->Answer(kCountry, 200, "{}").url, std::string(kCountry) + "?country=DE");

    Stands::Url url("http://h/b");
    EXPECT_EQ(url.BuildUrl(), "http://h/b");
    url.SetParameter("country", "FR");
    // Setting the same name again replaces the value, so FR is gone from the address.
    url.SetParameter("country", "D&x=1 ü");
    // Without the escapes the & and = in the value would begin a second parameter. The space
    // becomes %20, and the ü is written as its two UTF-8 bytes.
    EXPECT_EQ(url.BuildUrl(), "http://h/b?country=D%26x%3D1%20%C3%BC");
}

TEST_F(LeaderboardTest, TheOwnRowIsSentWithTheTokenAndNothingIsSentWithoutAnIdentity) {
    // Drops the requests left from the start, so that the counts below are about the submission
    // alone.
    http->held.clear();
    Leaderboards().SubmitPlayerEntry();
    EXPECT_EQ(http->held.size(), 0U) << "no identity yet";

    Request::Token() = "secret-token";
    // Goes past the identity and writes a row directly, which leaves the token and the format as
    // the things under test.
    Leaderboards().GlobalBoard().UpdateEntry(PlayerEntry{{"id1", 0}, "Sage", std::nullopt, 120, 0, 3, 4, true});
    ASSERT_EQ(http->held.size(), 1U);
    const Engine::HttpRequest& sent = http->held[0].request;
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.url, "http://127.0.0.1:47300/leaderboard/v1/players");
    EXPECT_EQ(
        sent.body,
        R"({"userId":"id1","index":0,"username":"Sage","country":"","rank":120,"pastIndex":0,"wins":3,"losses":4})");
    EXPECT_EQ(sent.headers,
              (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "application/json; charset=utf-8"},
                                                                {"Authorization", "Bearer secret-token"}}));
}

/// The leaderboard page opened by a player with an identity and a backend id.
class LeaderboardScreenTest : public LeaderboardTest {
protected:
    void SetUp() override {
        // Comes first because it starts the game, and with it the managers and the client used
        // below.
        LeaderboardTest::SetUp();
        BackendManager::Instance()->Auth->BackendId = "self";
        auto self = std::make_shared<DuelPlayer>();
        self->SetPlayerId("self");
        self->username = "Stone Sage";
        // Assigned directly and not through SetRank, so the highest rank is not raised to 120
        // here.
        self->rank = 120;
        dynamic_cast<MultiplayerIdentity&>(*MultiplayerManager::Instance()->GetIdentity()).SetSelf(self);
        // Leaves no request from the start, so the counts in a test begin at 0.
        http->held.clear();
    }

    void Open() {
        // The half second lets the page come up and send its requests.
        At<Tamsel::Page>("Pages/Leaderboard").Show(true);
        RunSeconds(0.5f);
    }

    /// The rows on screen of one board, by the name that each shows.
    static std::map<std::string, Engine::Ref<EntryDisplay>> Rows(const std::string& board) {
        // Keyed by the name on the label, for example Pt0 for the id t0. Rows must be read again
        // after the page has been reopened, since other players may be on screen then.
        std::map<std::string, Engine::Ref<EntryDisplay>> rows;
        for (const auto& row : NodeAt("Boards/" + board + "/Panel/List").FindAllBelow<EntryDisplay>())
            rows[row->nameText->GetText()] = row;
        return rows;
    }
};

TEST_F(LeaderboardScreenTest, TheOwnRowIsSentWithTheIdentitysNameRankCountryAndOnlineRecord) {
    Location().LocationRequestComplete(R"({"country_code2":"SE","country_name":"Sweden"})");
    CharacterManager::Player().multiplayerStats.wins = 7;
    CharacterManager::Player().multiplayerStats.losses = 2;
    // The new country has sent a request for its board, which would otherwise be counted with the
    // submission.
    http->held.clear();
    Leaderboards().SubmitPlayerEntry();
    ASSERT_EQ(http->held.size(), 1U);
    EXPECT_EQ(
        http->held[0].request.body,
        R"({"userId":"self","index":0,"username":"Stone Sage","country":"SE","rank":120,"pastIndex":0,"wins":7,"losses":2})");
}

TEST_F(LeaderboardScreenTest, TheRecordTakesTheWinsAndLossesOfTheOwnRowSoThatTheNextRowIsTaken) {
    // The record counted a game that the server did not, and every row that it sent was refused for it.
    CharacterManager::Player().multiplayerStats.wins = 7;
    CharacterManager::Player().multiplayerStats.losses = 2;
    Open();
    // A reply that does not read, and one whose rows hold no own row, change nothing.
    http->Answer(kGlobal, 200, "{");
    RunSeconds(0.5f);
    Leaderboards().UpdateLeaderboards();
    // The own place is taken by another player's id here, so its wins and losses must not be
    // copied into the record.
    http->Answer(kGlobal, 200, Reply(3, Row(4, "u4"), Row(6, "u6"), Row(5, "u5")));
    RunSeconds(0.5f);
    EXPECT_EQ(CharacterManager::Player().multiplayerStats.wins, 7);
    Leaderboards().UpdateLeaderboards();
    http->Answer(kGlobal, 200, Reply(3, Row(4, "u4"), Row(6, "u6"), Row(5, "self")));
    RunSeconds(0.5f);
    http->held.clear();
    Leaderboards().SubmitPlayerEntry();
    ASSERT_EQ(http->held.size(), 1U);
    // The rows built by Row() hold 1 win and 2 losses, and these have replaced the 7 and 2 of the
    // record in what is sent next.
    EXPECT_TRUE(http->held[0].request.body.ends_with(R"("wins":1,"losses":2})")) << http->held[0].request.body;
}

/// A backend that holds each write of the player's data until the test answers it.
class HeldBackend final : public QuietBackend {
public:
    void UpdateUserData(const std::map<std::string, std::optional<std::string>>&,
                        Done<Engine::BackendNothing> done) override {
        // Answered callbacks stay in the list, so the index of a write is its number since the
        // start of the test.
        writes.push_back(std::move(done));
    }

    std::vector<Done<Engine::BackendNothing>> writes;
};

TEST_F(LeaderboardScreenTest, TheIdentityTakesTheRankOfTheOwnRowUnlessTheBoardWasAskedForBeforeARankChange) {
    // Installed after SetUp, so that the writes of the test itself are held, beginning at index 0.
    auto& backend = Engine::Provide<Engine::BackendService>(std::make_shared<HeldBackend>());
    auto& identity = dynamic_cast<MultiplayerIdentity&>(*MultiplayerManager::Instance()->GetIdentity());
    // Asks for the board and answers at once with the given rank on the own row. Row() gives a
    // rank of 1000 - index, so the index 1000 - rank comes back as that rank.
    const auto answer = [&](int rank) {
        Leaderboards().UpdateLeaderboards();
        http->Answer(kGlobal, 200, Reply(3, Row(4, "u4"), Row(6, "u6"), Row(1000 - rank, "self")));
        RunSeconds(0.2f);
    };
    // A game's charge is on its way: the row, read before the server took it, leaves it be.
    identity.UpdateRank(100);
    answer(110);
    // Neither the 100 still being written nor the 110 of the row has been taken: the identity
    // keeps 120 until the write is answered.
    EXPECT_EQ(identity.Self()->Rank(), 120);
    backend.writes.at(0)({.value = Engine::BackendNothing{}});
    RunSeconds(0.2f);
    EXPECT_EQ(identity.Self()->Rank(), 100);

    // The server holds another rank than the identity: the row brings it.
    answer(90);
    EXPECT_EQ(identity.Self()->Rank(), 90);
    // The highest rank comes from the stored 100; the 90 from the board lowers the rank and leaves
    // the maximum.
    EXPECT_EQ(identity.Self()->maxRank, 100);

    // A board asked for before a rank was stored, or overtaken by a later one, is older than what it says.
    Leaderboards().UpdateLeaderboards();
    identity.UpdateRank(95);
    backend.writes.at(1)({.value = Engine::BackendNothing{}});
    RunSeconds(0.2f);
    http->Answer(kGlobal, 200, Reply(3, Row(4, "u4"), Row(6, "u6"), Row(1000 - 90, "self")));
    RunSeconds(0.2f);
    EXPECT_EQ(identity.Self()->Rank(), 95);
    // Two requests are open at once, and Answer takes the older one first. Its 70 is ignored
    // because a newer request exists; the 97 that answers the newer one is taken.
    Leaderboards().UpdateLeaderboards();
    Leaderboards().UpdateLeaderboards();
    http->Answer(kGlobal, 200, Reply(3, Row(4, "u4"), Row(6, "u6"), Row(1000 - 70, "self")));
    RunSeconds(0.2f);
    EXPECT_EQ(identity.Self()->Rank(), 95);
    http->Answer(kGlobal, 200, Reply(3, Row(4, "u4"), Row(6, "u6"), Row(1000 - 97, "self")));
    RunSeconds(0.2f);
    EXPECT_EQ(identity.Self()->Rank(), 97);
}

TEST_F(LeaderboardScreenTest, OpeningFetchesBothBoardsAndShowsTheOwnRowTallAndGoldWithThePlayersAroundIt) {
    Open();
    ASSERT_EQ(http->SentTo(kGlobal), 1);
    ASSERT_EQ(http->SentTo(kCountry), 1);
    http->Answer(kGlobal, 200,
                 Reply(50, Row(120, "u120") + "," + Row(121, "u121", "null"),
                       Row(123, "u123") + "," + Row(124, "u124", "XX"), Row(122, "self")));
    RunSeconds(0.5f);

    // The rows came after the page opened, so the list shows the top until the page opens again.
    auto rows = Rows("Global");
    ASSERT_TRUE(rows.contains("Pt0") && rows.contains("Pt3"));
    // Each of the first three rows carries three badges and shows the one for its own place. The
    // glow is common to all three.
    for (const auto& [name, place] : std::vector<std::pair<std::string, int>>{{"Pt0", 0}, {"Pt1", 1}, {"Pt2", 2}}) {
        for (int badge = 0; badge < 3; ++badge)
            EXPECT_EQ(rows[name]->badges[badge]->IsActiveInScene(), badge == place) << name;
        EXPECT_TRUE(rows[name]->backgroundGlows[0]->GetNode().IsActiveInScene());
    }
    for (const auto& badge : rows["Pt3"]->badges)
        EXPECT_FALSE(badge->IsActiveInScene());
    EXPECT_FALSE(rows["Pt3"]->backgroundGlows[0]->GetNode().IsActiveInScene());
    EXPECT_EQ(rows["Pt3"]->background->color, rows["Pt3"]->defaultColor);

    // Leaving the page and opening it again makes the list jump to the own row, now that the rows
    // are there.
    At<Tamsel::Page>("Pages/Online").Show(true);
    RunSeconds(0.5f);
    Open();
    // Read again, because the list has moved and shows other players now.
    rows = Rows("Global");
    ASSERT_TRUE(rows.contains("Pself")) << "the list jumps to the own row";
    const EntryDisplay& self = *rows["Pself"];
    EXPECT_EQ(self.GetNode().GetRect()->Size().y, PlayerEntryRecycler::kSelfHeight);
    EXPECT_EQ(self.background->color, self.selfColor);
    EXPECT_EQ(self.indexText->GetText(), "123");
    EXPECT_EQ(self.indexUpText->GetText(), "120") << "from 3 at the daily count to 123";
    EXPECT_TRUE(self.indexUpText->GetNode().Parent()->IsActiveInScene());
    EXPECT_FALSE(self.indexDownText->GetNode().Parent()->IsActiveInScene());

    const EntryDisplay& afterGap = *rows.at("Pu120");
    EXPECT_EQ(afterGap.GetNode().GetRect()->Size().y, 130);
    EXPECT_TRUE(afterGap.previousPlayersPanel->IsActiveInScene());
    EXPECT_EQ(afterGap.previousPlayersText->GetText(), "71 players in between");
    // It follows directly on position 121, so there is no gap to announce above it.
    EXPECT_FALSE(rows.at("Pu121")->previousPlayersPanel->IsActiveInScene());
    EXPECT_FALSE(rows.at("Pu121")->flagPanel->IsActiveInScene()) << "no country";
    EXPECT_TRUE(rows.at("Pu124")->flagPanel->IsActiveInScene());
    // An unknown code still has its text on the panel, though there is no picture to go with it.
    EXPECT_EQ(rows.at("Pu124")->countryText->GetText(), "XX");
    EXPECT_FALSE(rows.at("Pu124")->flagPanel->FindBelow<Ambassador::Flag>()->image->IsEnabled()) << "no drawn flag";
    EXPECT_TRUE(rows.at("Pu123")->flagPanel->FindBelow<Ambassador::Flag>()->image->IsEnabled());

    EXPECT_EQ(At<Engine::RichText>("Boards/Global/Navigate/Place/Value").GetText(), "123");
    EXPECT_EQ(At<Engine::RichText>("Boards/Global/Navigate/Total/Value").GetText(), "1,234,567");

    // A failed fetch leaves the board on screen as it was.
    http->Answer(kGlobal, 503, "{}");
    RunSeconds(0.5f);
    EXPECT_EQ(At<Engine::RichText>("Boards/Global/Navigate/Total/Value").GetText(), "1,234,567");
    EXPECT_TRUE(Rows("Global").contains("Pself"));
}

TEST_F(LeaderboardScreenTest, AMoveOfSixFiguresOnTheOwnRowStaysReadable) {
    Open();
    // Index 654320 is position 654321. From the past index of 3 that is a move of 654,318, the
    // longest text that this test puts into the label.
    http->Answer(kGlobal, 200, Reply(50, "", "", Row(654320, "self")));
    RunSeconds(0.5f);
    At<Tamsel::Page>("Pages/Online").Show(true);
    RunSeconds(0.5f);
    Open();
    const auto rows = Rows("Global");
    ASSERT_TRUE(rows.contains("Pself"));
    Engine::Label& move = *rows.at("Pself")->indexUpText;
    EXPECT_EQ(move.GetText(), "654,318");
    // No smaller than the least size that the screens allow a label.
    EXPECT_GE(move.FittedSize(), 28.0f);
}

TEST_F(LeaderboardScreenTest, AnEmptyCountryBoardSaysWhetherItWaitsForAWinOrForTheCountry) {
    Open();
    Play("tap Leaderboard/Tabs/Country\nwait 1");
    // No country is known yet, so the board says that it waits for one, even though it is just as
    // empty as in the second half.
    Play("expect Boards/Country/Panel/Empty/NoCountry\nexpect-not Boards/Country/Panel/Empty/Note");
    Location().LocationRequestComplete(R"({"country_code2":"SE","country_name":"Sweden"})");
    RunSeconds(0.2f);
    // With the country known, a reply without players leaves the board empty for the other reason,
    // and the note takes the place of the first message.
    http->Answer(kCountry, 200, "{}");
    Play("wait 1\nexpect Boards/Country/Panel/Empty/Note\nexpect-not Boards/Country/Panel/Empty/NoCountry");
}

TEST_F(LeaderboardScreenTest, TheCountryBoardShowsNoFlagsAndTheTabShowsTheCountryWithItsFlagOrNoneWithoutADrawnOne) {
    Open();
    Location().LocationRequestComplete(R"({"country_code2":"SE","country_name":"<b>Sweden</b>"})");
    RunSeconds(0.2f);
    // For a code that the game knows, its own name is shown and the lookup's text with its tags is
    // not.
    EXPECT_EQ(At<Engine::Text>("Tabs/Country/Name").GetText(), "Sweden");
    EXPECT_TRUE(At<Engine::Image>("Tabs/Country/Flag").IsEnabled());
    EXPECT_EQ(At<Engine::Image>("Tabs/Country/Flag").sprite->Name(), "flag_se");
    // A country that the game does not know keeps the lookup's name, shown as it is.
    Location().LocationRequestComplete(R"({"country_code2":"ZZ","country_name":"<b>Nowhere</b>"})");
    RunSeconds(0.2f);
    // Here the lookup's text is all there is. Its tags appear as plain characters, so a reply
    // cannot change how the label is styled.
    EXPECT_EQ(At<Engine::Text>("Tabs/Country/Name").GetText(), "<b>Nowhere</b>");
    EXPECT_FALSE(At<Engine::Image>("Tabs/Country/Flag").IsEnabled());

    At<Tamsel::Page>("Boards/Country").Show(true);
    http->Answer(kCountry, 200, Reply(3, "", "", Row(1, "self")));
    RunSeconds(0.5f);
    const auto rows = Rows("Country");
    // The own row has index 1 and falls within the top three, so there are three rows and not
    // four.
    ASSERT_EQ(rows.size(), 3U);
    for (const auto& [name, row] : rows)
        EXPECT_FALSE(row->flagPanel->IsActiveInScene()) << name;
}

TEST_F(LeaderboardScreenTest, TheCountryIsNamedInTheGamesLanguageAlsoAfterAChangeOfLanguage) {
    Location().LocationRequestComplete(R"({"country_code2":"DE","country_name":"Germany"})");
    for (const auto& [language, name] :
         {std::pair{"spanish", "Alemania"}, std::pair{"russian", "Германия"}, std::pair{"english", "Germany"}}) {
        Play(std::string("language ") + language);
        Open();
        EXPECT_EQ(At<Engine::Text>("Tabs/Country/Name").GetText(), name) << language;
        // Leaves the page so that the next round opens it under the new language.
        At<Tamsel::Page>("Pages/Online").Show(true);
        RunSeconds(0.5f);
    }
}

}  // namespace
