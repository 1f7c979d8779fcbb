/*
 * Sends requests to a test server and checks the status, JSON fields and error codes of its
 * answers, from login through user data, cloud script, title data and player events to the
 * username rules. Most tests follow one path: they log in a new device or ask the fixture for a
 * new player, keep the token, and pass it as the last argument of later posts. What a post stores
 * stays on the server for the posts after it, so the order of calls within a test matters. Where a
 * pointer from `Find` is followed, the status is often asserted first, since an absent key gives a
 * null pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "TestServer.h"

using Engine::JsonValue;

namespace {

// Builds the body of a login. With `create` false, an unknown device is to be refused instead of
// being given an account.
JsonValue Login(const std::string& device, bool create = true) {
    return JsonValue::MakeObject({{"deviceId", device}, {"createAccount", create}});
}

// Wraps the members under "data", the shape that the update route reads. A permission stands
// beside "data", not in it, so a caller that needs one sets it on the returned object.
JsonValue Update(JsonValue::Members data) {
    return JsonValue::MakeObject({{"data", JsonValue::MakeObject(std::move(data))}});
}

}  // namespace

TEST(BackendLogin, MakesTheAccountOnceAndLogsItInAgain) {
    const TestServer server;
    const std::string device = NewDeviceId();
    // Both logins carry the same device id, so the second must find the account that the first one
    // made: the same player id, but a token of its own.
    const auto first = server.Post("/backend/v1/login", Login(device));
    const auto second = server.Post("/backend/v1/login", Login(device));
    // The asserts end the test before the lines below follow `Find` into an error body that may
    // lack these keys.
    ASSERT_EQ(first.status, 200) << first.text;
    ASSERT_EQ(second.status, 200) << second.text;
    EXPECT_TRUE(first.body.Find("newlyCreated")->AsBool());
    EXPECT_FALSE(second.body.Find("newlyCreated")->AsBool());
    EXPECT_EQ(first.body.Find("playerId")->AsText(), second.body.Find("playerId")->AsText());
    EXPECT_NE(first.body.Find("token")->AsText(), second.body.Find("token")->AsText());
}

TEST(BackendLogin, RefusesAnUnknownDeviceThatMayNotMakeAnAccount) {
    // The temporary server lives until the end of this statement, and the answer is complete by
    // then.
    const auto answer = TestServer().Post("/backend/v1/login", Login(NewDeviceId(), false));
    EXPECT_EQ(answer.status, 404);
}

TEST(BackendLogin, KeepsOnlyTheNewestFiveSessions) {
    const TestServer server;
    const std::string device = NewDeviceId();
    std::vector<std::string> tokens;
    tokens.reserve(6);
    // Six logins go one past the bound of five, so the sixth must push out the first token while
    // the last one stays good.
    for (int i = 0; i < 6; ++i)
        tokens.push_back(server.Post("/backend/v1/login", Login(device)).body.Find("token")->AsText());
    const JsonValue call = JsonValue::MakeObject({{"functionName", "GetServerTime"}});
    EXPECT_EQ(server.Post("/backend/v1/cloud-script", call, tokens.front()).status, 401);
    EXPECT_EQ(server.Post("/backend/v1/cloud-script", call, tokens.back()).status, 200);
}

TEST(BackendRoutes, EveryRoutePastTheLoginWantsAKnownToken) {
    const TestServer server;
    // Long enough not to be refused as merely too short, which the third token in the loop below
    // covers; the empty string stands for no token.
    const std::string wrongToken(43, 'A');
    for (const std::string route :
         {"title-data", "user-data/update", "user-data/get", "cloud-script", "player-events"}) {
        for (const std::string& token : {std::string(), wrongToken, std::string("short")}) {
            // The body names no keys, function or event, so a 401 here means that the token is
            // judged before the content.
            const auto answer = server.Post("/backend/v1/" + route, std::string("{}"), token);
            EXPECT_EQ(answer.status, 401) << route << " with '" << token << "'";
            EXPECT_EQ(answer.Code(), 1001);
        }
    }
}

TEST(BackendUserData, IsReturnedAtTheNextLoginAndAKeyWithoutValueStaysEmpty) {
    const TestServer server;
    const std::string device = NewDeviceId();
    const std::string token = server.Post("/backend/v1/login", Login(device)).body.Find("token")->AsText();
    // The null value is accepted and kept as empty text. All three keys go in one post, which
    // raises the data version once, to 1 and not to 3.
    const auto write = server.Post("/backend/v1/user-data/update",
                                   Update({{"dp_u", "Player#48213"}, {"dp_r", "0"}, {"saveData", nullptr}}), token);
    ASSERT_EQ(write.status, 200) << write.text;
    EXPECT_EQ(write.body.Find("dataVersion")->AsInt(), 1);

    // A second login serves as the reader, because its answer carries the stored user data.
    const auto login = server.Post("/backend/v1/login", Login(device));
    const JsonValue& data = *login.body.Find("userData");
    EXPECT_EQ(data.Find("dp_u")->Find("value")->AsText(), "Player#48213");
    EXPECT_EQ(data.Find("dp_r")->Find("value")->AsText(), "0");
    // The update named no permission, so this is the default.
    EXPECT_EQ(data.Find("dp_r")->Find("permission")->AsText(), "Private");
    // Tells a key that is kept with an empty value from a key that was dropped, and guards the
    // next line.
    ASSERT_NE(data.Find("saveData"), nullptr);
    EXPECT_EQ(data.Find("saveData")->Find("value")->AsText(), "");
}

TEST(BackendUserData, RefusesValuesThatOtherPlayersWouldReadWrongly) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    // Several values sit just past a bound: 33 letters where 32 are allowed, and 2147483648, one
    // more than a signed 32-bit number holds. A sign is refused even before a valid digit, as in
    // "+5". An empty value, which "saveData" may have, is refused for these keys.
    const std::vector<std::pair<std::string, std::string>> refused = {{"dp_u", ""},
                                                                      {"dp_u", std::string(33, 'x')},
                                                                      {"dp_u", "<b>boss</b>"},
                                                                      {"dp_u", "tab\there"},
                                                                      {"dp_r", "-1"},
                                                                      {"dp_r", "2147483648"},
                                                                      {"dp_r", "12a"},
                                                                      {"dp_mR", "+5"},
                                                                      {"dp_mR", ""},
                                                                      {"bad key", "1"},
                                                                      {std::string(65, 'k'), "1"}};
    // Each pair is posted alone, so a refusal can only come from that pair.
    for (const auto& [key, value] : refused) {
        const auto answer = server.Post("/backend/v1/user-data/update", Update({{key, value}}), token);
        EXPECT_EQ(answer.status, 400) << key << " = " << value;
    }
    // A name of 32 letters outside the ASCII range is within its bound.
    std::string name;
    // Each of these letters takes two bytes in UTF-8, so the name has 64 bytes but 32 letters. It
    // would be refused if the bound counted bytes.
    for (int i = 0; i < 32; ++i)
        name += "ö";
    EXPECT_EQ(server.Post("/backend/v1/user-data/update", Update({{"dp_u", name}}), token).status, 200);
}

TEST(BackendUserData, AnotherPlayerReadsOnlyPublicKeys) {
    const TestServer server;
    std::string ownerId;
    const std::string owner = server.NewPlayer(&ownerId);
    // Written without a permission, so it falls under the private default.
    server.Post("/backend/v1/user-data/update", Update({{"secret", "mine"}}), owner);
    // The permission holds for the whole post, which is why the public key needs a second update.
    JsonValue publicWrite = Update({{"shown", "yours"}});
    publicWrite.Set("permission", "Public");
    ASSERT_EQ(server.Post("/backend/v1/user-data/update", publicWrite, owner).status, 200);

    const std::string reader = server.NewPlayer();
    const JsonValue keys = JsonValue::MakeArray({"secret", "shown"});
    const auto answer = server.Post("/backend/v1/user-data/get",
                                    JsonValue::MakeObject({{"playerId", ownerId}, {"keys", keys}}), reader);
    ASSERT_EQ(answer.status, 200) << answer.text;
    // A private key is left out of an answer that otherwise succeeds, so the reader gets no error
    // for asking.
    EXPECT_EQ(answer.body.Find("data")->Find("secret"), nullptr);
    // Here the text stands directly under its key, while the login's "userData" holds an object
    // with value and permission.
    EXPECT_EQ(answer.body.Find("data")->Find("shown")->AsText(), "yours");

    // A player who does not exist is an error, unlike a key that may not be seen.
    const auto unknown = server.Post("/backend/v1/user-data/get",
                                     JsonValue::MakeObject({{"playerId", "0000000000000000"}, {"keys", keys}}), reader);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.Code(), 1030);
}

TEST(BackendCloudScript, AnswersTheServerTimeAndRefusesOtherFunctions) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    const auto time =
        server.Post("/backend/v1/cloud-script", JsonValue::MakeObject({{"functionName", "GetServerTime"}}), token);
    ASSERT_EQ(time.status, 200);
    // The fixture fixes the server's time at one day.
    EXPECT_EQ(time.body.Find("result")->AsInt(), 86'400'000);
    EXPECT_EQ(
        server.Post("/backend/v1/cloud-script", JsonValue::MakeObject({{"functionName", "Nothing"}}), token).status,
        404);
}

TEST(BackendTitleData, LeavesOutKeysThatHaveNoValue) {
    const TestServer server;
    const auto answer =
        server.Post("/backend/v1/title-data", JsonValue::MakeObject({{"keys", JsonValue::MakeArray({"noSuchKey"})}}),
                    server.NewPlayer());
    ASSERT_EQ(answer.status, 200);
    // "data" itself must still be there, as it is followed before the key is looked up.
    EXPECT_EQ(answer.body.Find("data")->Find("noSuchKey"), nullptr);
}

TEST(BackendPlayerEvents, AreKeptWithinTheirBounds) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    const auto event = [&](const std::string& name, JsonValue body) {
        return server.Post("/backend/v1/player-events", JsonValue::MakeObject({{"eventName", name}, {"body", body}}),
                           token);
    };
    EXPECT_EQ(event("challenge_completed", JsonValue::MakeObject({{"level", 3}})).status, 200);
    EXPECT_EQ(event("Challenge", JsonValue::MakeObject()).status, 400);
    EXPECT_EQ(event("big", JsonValue::MakeObject({{"text", std::string(9000, 'x')}})).status, 400);
    // Starts at 1 for the event accepted above. The loop then adds 119 and ends at the first
    // refusal. The two refused events must not use up the allowance, or the count would stop at
    // 118.
    int accepted = 1;
    while (event("tick", JsonValue::MakeObject()).status == 200)
        ++accepted;
    EXPECT_EQ(accepted, 120);
}

TEST(BackendInput, EveryBadRequestIsRefusedWithAFourHundredAndTheServerGoesOn) {
    const TestServer server;
    const std::string token = server.NewPlayer();
    // The bodies are raw text, so that broken JSON, bytes that are not UTF-8, deep nesting and
    // doubled keys reach the server as written.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"login", ""},
        {"login", "{"},
        {"login", "[]"},
        {"login", R"({"deviceId":12})"},
        {"login", R"({"deviceId":"x"})"},
        {"login", R"({"deviceId":"abcdefghijklmnopqrstuvwxyz'; DROP TABLE player; --"})"},
        {"login", "{\"deviceId\":\"abcdefghijklmnop\xff\xfe\"}"},
        {"login", R"({"deviceId":"abcdefghijklmnopqrstuvwxyz","customId":"abcdefghijklmnopqrstuvwxyz"})"},
        {"login", R"({"deviceId":"abcdefghijklmnopqrstuvwxyz","createAccount":"yes"})"},
        {"login", std::string(100, '[') + std::string(100, ']')},
        {"user-data/update", R"({"data":{"dp_u":1}})"},
        {"user-data/update", R"({"data":{"k'; DELETE FROM user_data; --":"x"}})"},
        {"user-data/update", R"({"data":[]})"},
        {"user-data/get", R"({"playerId":"' OR 1=1 --","keys":[]})"},
        {"title-data", R"({"keys":"minVersionAndroid"})"},
        {"cloud-script", R"({"functionName":"../../etc/passwd"})"},
        {"player-events", R"({"eventName":"a","body":[]})"},
        {"user-data/update", R"({"data":{"a":"1","a":"2"}})"},
    };
    for (const auto& [route, body] : cases) {
        // The valid token is sent each time, so the routes past the login go on to judge the body.
        const auto answer = server.Post("/backend/v1/" + route, body, token);
        // Any status from 400 to 499 will do; a 500 would mean that the input got as far as an
        // internal failure.
        EXPECT_GE(answer.status, 400) << route << " " << body;
        EXPECT_LT(answer.status, 500) << route << " " << body;
        EXPECT_NE(answer.Code(), 0) << "an error reply in JSON, not " << answer.text;
    }
    // Five times 2^20 is 5,242,880 bytes, refused for its size.
    EXPECT_EQ(server.Post("/backend/v1/login", std::string(std::size_t{5} << 20, ' ')).status, 413);
    // Sent as raw bytes, since this is not an HTTP request at all; the status is looked for in the
    // reply's text.
    EXPECT_NE(server.SendRaw("GARBAGE\r\n\r\n").find("400"), std::string::npos);
    EXPECT_NE(
        server.SendRaw("POST /backend/v1/login HTTP/1.1\r\nX: " + std::string(20000, 'x') + "\r\n\r\n").find("431"),
        std::string::npos);
    EXPECT_TRUE(server.Answers());
    // The store is whole: the player's session still works.
    EXPECT_EQ(server.Post("/backend/v1/user-data/update", Update({{"after", "1"}}), token).status, 200);
}

TEST(BackendUsername, TheProfanityServiceMasksListedWordsAndEscapesWhatItEchoes) {
    const TestServer server;
    // Each pair is the query as sent and the text expected back. A listed word is masked inside a
    // longer one too, with one star for each letter: the eight escaped bytes of the fourth case
    // are four two-byte letters and give four stars.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Shit", "****"},
        {"BigShitKraken", "Big****Kraken"},
        {"a%20b%3Cc%3E%26", "a b&lt;c&gt;&amp;"},
        {"%D0%A1%D0%A3%D0%9A%D0%90", "****"},
        {"sea+dog", "sea dog"},
    };
    for (const auto& [query, masked] : cases) {
        const auto answer = server.Send("GET", "/service/xml?text=" + query);
        ASSERT_EQ(answer.status, 200) << query;
        // Searching with the tags around it checks the whole result, not just a part of it.
        EXPECT_NE(answer.text.find("<result>" + masked + "</result>"), std::string::npos) << answer.text;
    }
    // A missing text and one of 2000 letters are both refused, not answered with an empty or
    // shortened result.
    EXPECT_EQ(server.Send("GET", "/service/xml").status, 400);
    EXPECT_EQ(server.Send("GET", "/service/xml?text=" + std::string(2000, 'a')).status, 400);
}

TEST(BackendUsername, ANameIsStoredOnlyWithinItsRulesAndTakenWhateverItsCase) {
    const TestServer server;
    const std::string first = server.NewPlayer();
    const std::string second = server.NewPlayer();
    // 14 letters, which leaves room under the bound of 32 for the longer names built from it
    // below.
    const std::string name = "Marlin" + NewDeviceId().substr(0, 8);
    // A taken name is still a 200; only "available" tells it from a free one.
    const auto check = [&](const std::string& token, const std::string& asked) {
        const auto answer =
            server.Post("/backend/v1/username/check", JsonValue::MakeObject({{"username", asked}}), token);
        EXPECT_EQ(answer.status, 200) << answer.text;
        return answer.body.Find("available")->AsBool();
    };
    EXPECT_TRUE(check(second, name));
    ASSERT_EQ(server.Post("/backend/v1/user-data/update", Update({{"dp_u", name}}), first).status, 200);
    // A player's own name does not count as taken for that player.
    EXPECT_TRUE(check(first, name));
    std::string upper = name;
    std::ranges::transform(upper, upper.begin(), [](char c) { return static_cast<char>(std::toupper(c)); });
    // Only the case differs from the stored name, so the comparison must ignore it.
    EXPECT_FALSE(check(second, upper));
    // A name covered whole by listed words is refused; one that only holds a word is not.
    EXPECT_EQ(server.Post("/backend/v1/user-data/update", Update({{"dp_u", "ShitCrap"}}), second).status, 400);
    EXPECT_EQ(server.Post("/backend/v1/user-data/update", Update({{"dp_u", "Crapper" + name}}), second).status, 200);
    // The first player renames, and the old name is free again.
    ASSERT_EQ(server.Post("/backend/v1/user-data/update", Update({{"dp_u", "New" + name}}), first).status, 200);
    EXPECT_TRUE(check(second, name));
    // Names that could never be stored get a 400 here, not an answer that they are unavailable.
    for (const std::string& refused : std::vector<std::string>{"", "a<b", std::string(33, 'x')}) {
        EXPECT_EQ(
            server.Post("/backend/v1/username/check", JsonValue::MakeObject({{"username", refused}}), first).status,
            400)
            << refused;
    }
}
