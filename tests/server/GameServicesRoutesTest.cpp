/*
 * Drives the game-services routes over requests to a test server and checks sign-in, tokens, auth
 * codes, achievements and saved games by their answers. Each test starts a TestServer of its own.
 * Where a test needs an account, SignIn trades a secret for an id and a token, and the token then
 * goes with the later requests. Saved-game tests build their bodies with Commit and send them to
 * SavePath together with the version the commit was built on. Steps within a test depend on their
 * order, because versions, conflict copies and unlocked achievements carry over from one request
 * to the next.
 */
#include <gtest/gtest.h>

#include "TestServer.h"
#include "server/store/Database.h"
#include "wire/Base64.h"

using Engine::JsonValue;

namespace {

// A string_view, so each use wraps it in std::string before + can append a route.
constexpr std::string_view kRoot = "/game-services/v1";

// The id stays the same for one secret while the token differs with each sign-in, so two of these
// can stand for the same account.
struct Account {
    std::string id;
    std::string token;
};

// Signs in with the given secret and hands back what the answer names. Signing in again with the
// same secret yields the same id under a new token, which the session tests rely on.
Account SignIn(const TestServer& server, const std::string& secret, const std::string& name = "Ilse") {
    const auto answer = server.Post(std::string(kRoot) + "/sign-in",
                                    JsonValue::MakeObject({{"accountSecret", secret}, {"displayName", name}}));
    // Throws instead of using ASSERT_EQ, because the fatal gtest macros only work in functions
    // that return void. gtest reports the exception as a failure of the calling test. The lookups
    // below rest on this check, since they dereference both fields.
    if (answer.status != 200)
        throw std::runtime_error("The sign-in failed: " + answer.text);
    return {answer.body.Find("accountId")->AsText(), answer.body.Find("token")->AsText()};
}

// Builds the body of a PUT as text, not as a JsonValue, so that tests can mix it with hand-written
// and broken bodies. The data goes in as Base64 because JSON text cannot carry arbitrary bytes
// such as a lone 0xFF.
std::string Commit(std::int64_t playedMs, const std::string& description, const std::string& data,
                   const std::string& cover = "") {
    JsonValue message = JsonValue::MakeObject(
        {{"playedMilliseconds", playedMs}, {"description", description}, {"data", Wire::EncodeBase64(data)}});
    // Without a cover the field is left out altogether instead of being sent empty.
    if (!cover.empty())
        message.Set("cover", Wire::EncodeBase64(cover));
    return message.Dump();
}

// The name goes into the path as it stands, without escaping, so a test can pass "a%20b" or
// "x/data/data" and have exactly that reach the route.
std::string SavePath(const std::string& name = "UlvaroSave") {
    return std::string(kRoot) + "/saved-games/" + name;
}

}  // namespace

TEST(GameServicesSignIn, OneSecretIsOneAccountWithTokensOfItsOwn) {
    const TestServer server;
    const std::string secret = NewDeviceId();
    const Account first = SignIn(server, secret);
    const Account second = SignIn(server, secret);
    EXPECT_EQ(first.id, second.id);
    EXPECT_NE(first.token, second.token);
    // A different secret must lead to a different account, or the equal ids above would prove
    // nothing.
    EXPECT_NE(SignIn(server, NewDeviceId()).id, first.id);
    // A game-services token is no backend token, and the other way round.
    EXPECT_EQ(server.Post("/backend/v1/title-data", std::string(R"({"keys":[]})"), first.token).status, 401);
    EXPECT_EQ(server.Post(std::string(kRoot) + "/server-auth-code", std::string("{}"), server.NewPlayer()).status, 401);
}

TEST(GameServicesSignIn, AnAccountKeepsFiveSessionsAndItsNewestName) {
    const TestServer server;
    const std::string secret = NewDeviceId();
    // Reads the session count and the name straight from the database the server uses. Both query
    // results are dereferenced, so the account must already exist, which holds because each call
    // follows a sign-in.
    const auto held = [&](const std::string& account) {
        std::int64_t count = 0;
        std::string name;
        OpenServerDatabase()->Read([&](Server::Sql& sql) {
            count = Server::AsInt(*sql.QueryOne("SELECT COUNT(*) FROM gs_session WHERE account_id = ?", {account}));
            name = Server::AsText(*sql.QueryOne("SELECT display_name FROM gs_account WHERE id = ?", {account}));
        });
        return std::pair{count, name};
    };
    std::string account;
    // Eight sign-ins go past the limit of five, so the count must climb 1, 2, 3, 4, 5 and then
    // stay at 5. The name alternates, "Ilse 1", "Ilse", "Ilse 3" and so on, so that every sign-in
    // changes it and a name kept from an earlier one shows up.
    for (int signIn = 1; signIn <= 8; ++signIn) {
        account = SignIn(server, secret, signIn % 2 == 0 ? "Ilse" : "Ilse " + std::to_string(signIn)).id;
        const auto [count, name] = held(account);
        EXPECT_EQ(count, std::min(signIn, 5)) << "sign-in " << signIn;
        EXPECT_EQ(name, signIn % 2 == 0 ? "Ilse" : "Ilse " + std::to_string(signIn)) << "sign-in " << signIn;
    }
}

TEST(GameServicesSignIn, RefusesBadSecretsAndNames) {
    const TestServer server;
    // One fault per message: a secret that is too short, an empty name, a control character in the
    // name, a well-formed secret with SQL text behind it, and no secret at all. The rest of each
    // message is valid, so the 400 can be put down to that fault.
    for (const JsonValue& message :
         {JsonValue::MakeObject({{"accountSecret", "short"}, {"displayName", "Ilse"}}),
          JsonValue::MakeObject({{"accountSecret", NewDeviceId()}, {"displayName", ""}}),
          JsonValue::MakeObject({{"accountSecret", NewDeviceId()}, {"displayName", "a\x01"}}),
          JsonValue::MakeObject({{"accountSecret", NewDeviceId() + "' OR 1=1 --"}, {"displayName", "Ilse"}}),
          JsonValue::MakeObject({{"displayName", "Ilse"}})}) {
        EXPECT_EQ(server.Post(std::string(kRoot) + "/sign-in", message).status, 400) << message.Dump();
    }
}

TEST(GameServicesRoutes, EveryRoutePastTheSignInWantsAKnownToken) {
    const TestServer server;
    const std::string wrong(43, 'A');
    const std::vector<std::pair<std::string, std::string>> routes = {{"POST", "/server-auth-code"},
                                                                     {"POST", "/achievements/Apprentice"},
                                                                     {"GET", "/saved-games/UlvaroSave"},
                                                                     {"GET", "/saved-games/UlvaroSave/data"},
                                                                     {"PUT", "/saved-games/UlvaroSave"}};
    for (const auto& [method, route] : routes) {
        // Each route is tried with an empty token and with one that no sign-in gave out. The bare
        // "{}" body goes along even to the PUT, where 401 is still the expected answer.
        for (const std::string& token : {std::string(), wrong}) {
            const auto answer = server.Send(method, std::string(kRoot) + route, "{}", token);
            EXPECT_EQ(answer.status, 401) << method << " " << route;
        }
    }
}

// Two requests under one token must give different codes, so a code cannot be a fixed value of the
// session or the account.
TEST(GameServicesAuthCode, IsFreshEachTime) {
    const TestServer server;
    const Account account = SignIn(server, NewDeviceId());
    const auto first = server.Post(std::string(kRoot) + "/server-auth-code", std::string("{}"), account.token);
    const auto second = server.Post(std::string(kRoot) + "/server-auth-code", std::string("{}"), account.token);
    ASSERT_EQ(first.status, 200) << first.text;
    EXPECT_EQ(first.body.Find("code")->AsText().size(), 43U);
    EXPECT_NE(first.body.Find("code")->AsText(), second.body.Find("code")->AsText());
}

TEST(GameServicesAchievements, UnlockAtOneHundredAndStayUnlocked) {
    const TestServer server;
    const Account account = SignIn(server, NewDeviceId());
    const auto report = [&](const std::string& id, int percent) {
        return server.Post(std::string(kRoot) + "/achievements/" + id, JsonValue::MakeObject({{"percent", percent}}),
                           account.token);
    };
    // The order matters: 50 leaves it locked, 100 unlocks it, and a later 0 must not lock it
    // again. The 0 for "Other" shows that the unlocked state belongs to one id and that 0 alone
    // does not unlock.
    EXPECT_FALSE(report("ach.Paparazzi-1", 50).body.Find("unlocked")->AsBool());
    EXPECT_TRUE(report("ach.Paparazzi-1", 100).body.Find("unlocked")->AsBool());
    EXPECT_TRUE(report("ach.Paparazzi-1", 0).body.Find("unlocked")->AsBool());
    EXPECT_FALSE(report("Other", 0).body.Find("unlocked")->AsBool());
    // An escaped quote, a slash and an id of 65 characters. They are sent with a percent of 100,
    // accepted above, so the refusal comes from the id.
    for (const std::string& id : std::vector<std::string>{"a%27b", "a/b", std::string(65, 'a')})
        EXPECT_EQ(report(id, 100).status, 400) << id;
    EXPECT_EQ(report("Apprentice", 101).status, 400);
}

TEST(GameServicesSavedGames, AnUnwrittenSaveOpensEmptyAndAWrittenOneReadsBackWhole) {
    const TestServer server;
    const Account account = SignIn(server, NewDeviceId());
    // A save never written still answers 200, with version 0 and an empty description, while its
    // data answers 404. Version 0 is also the base that the first commit below names.
    const auto empty = server.Send("GET", SavePath(), "", account.token);
    ASSERT_EQ(empty.status, 200) << empty.text;
    EXPECT_EQ(empty.body.Find("version")->AsInt(), 0);
    EXPECT_EQ(empty.body.Find("description")->AsText(), "");
    EXPECT_EQ(server.Send("GET", SavePath() + "/data", "", account.token).status, 404);

    // The explicit lengths are needed: built from the literal alone, the string would end at the
    // \0 after its first character. The zero, the quote, 0xFF and 0x01 are bytes that careless
    // text handling would change.
    const std::string bytes("{\0\"\xff\x01 saved", 11);
    const std::string png("\x89PNG\r\n\x1a\n cover", 14);
    const auto put = server.Send("PUT", SavePath(), Commit(7'200'000, "Ab3dE6gH9j", bytes, png), account.token, "0");
    ASSERT_EQ(put.status, 200) << put.text;
    EXPECT_EQ(put.body.Find("version")->AsInt(), 1);

    const auto open = server.Send("GET", SavePath(), "", account.token);
    EXPECT_EQ(open.body.Find("description")->AsText(), "Ab3dE6gH9j");
    EXPECT_EQ(open.body.Find("playedMilliseconds")->AsInt(), 7'200'000);
    EXPECT_EQ(server.Send("GET", SavePath() + "/data", "", account.token).text, bytes);
    // The cover needs no token, and its address is the only way to it.
    const std::string cover = open.body.Find("coverUrl")->AsText();
    ASSERT_TRUE(cover.starts_with("/covers/")) << cover;
    EXPECT_EQ(server.Send("GET", cover).text, png);
    EXPECT_EQ(server.Send("GET", "/covers/00000000000000000000000000000000.png").status, 404);
    // %2F is an escaped slash, so the name decodes to ../../server.db, a path leading out of the
    // covers. It must answer like any cover that does not exist.
    EXPECT_EQ(server.Send("GET", "/covers/..%2F..%2Fserver.db").status, 404);

    // Another account sees none of it.
    const Account other = SignIn(server, NewDeviceId());
    EXPECT_EQ(server.Send("GET", SavePath(), "", other.token).body.Find("version")->AsInt(), 0);
}

TEST(GameServicesSavedGames, AStaleCommitIsKeptAsAConflictCopyUntilANewestCommitNamesItAsResolved) {
    const TestServer server;
    const Account account = SignIn(server, NewDeviceId());
    const Account stranger = SignIn(server, NewDeviceId());
    ASSERT_EQ(server.Send("PUT", SavePath(), Commit(1000, "first", "one", "c1"), account.token).status, 200);
    // The base version is sent in quotes here and bare further down; both forms must be accepted.
    const auto second = server.Send("PUT", SavePath(), Commit(2000, "second", "two", "c2"), account.token, "\"1\"");
    EXPECT_EQ(second.body.Find("version")->AsInt(), 2);
    // Fetched now, because the third commit replaces this cover and its address could not be read
    // from the save afterwards.
    const std::string secondCover = server.Send("GET", SavePath(), "", account.token).body.Find("coverUrl")->AsText();

    // Two installations both built on version 2: the first is the new version, the second a conflict copy, however
    // much longer it was played.
    const auto third = server.Send("PUT", SavePath(), Commit(3000, "third", "three", "c3"), account.token, "2");
    const auto fourth = server.Send("PUT", SavePath(), Commit(9000, "fourth", "four", "c4"), account.token, "2");
    EXPECT_EQ(third.body.Find("version")->AsInt(), 3);
    EXPECT_FALSE(third.body.Find("conflict")->AsBool());
    EXPECT_TRUE(fourth.body.Find("conflict")->AsBool());
    const std::string copy = fourth.body.Find("conflictId")->AsText();
    EXPECT_EQ(copy.size(), 16U);
    EXPECT_EQ(server.Send("GET", secondCover).status, 404);

    // Reads drop nothing, and tell the version each copy's installation had last seen.
    for (int read = 0; read < 2; ++read) {
        const auto open = server.Send("GET", SavePath(), "", account.token);
        EXPECT_EQ(open.body.Find("description")->AsText(), "third");
        EXPECT_EQ(open.body.Find("version")->AsInt(), 3);
        EXPECT_EQ(open.body.Find("baseVersion")->AsInt(), 2);
        const auto& conflicts = open.body.Find("conflicts")->AsArray();
        ASSERT_EQ(conflicts.size(), 1U);
        EXPECT_EQ(conflicts[0].Find("id")->AsText(), copy);
        EXPECT_EQ(conflicts[0].Find("baseVersion")->AsInt(), 2);
        EXPECT_EQ(conflicts[0].Find("description")->AsText(), "fourth");
        EXPECT_EQ(conflicts[0].Find("playedMilliseconds")->AsInt(), 9000);
        EXPECT_EQ(server.Send("GET", SavePath() + "/data", "", account.token).text, "three");
    }

    // Adds the list of settled copies to a finished commit by parsing its text, setting the field
    // and writing it out again.
    const auto withResolves = [](const std::string& commit, const std::string& id) {
        JsonValue message = JsonValue::Parse(commit);
        message.Set("resolves", JsonValue::MakeArray({JsonValue(id)}));
        return message.Dump();
    };
    // A stale commit resolves nothing, nor does another account's, nor a commit of another save.
    server.Send("PUT", SavePath(), withResolves(Commit(10, "stale", "five"), copy), account.token, "1");
    server.Send("PUT", SavePath(), withResolves(Commit(10, "theirs", "six"), copy), stranger.token, "0");
    server.Send("PUT", SavePath("Other"), withResolves(Commit(10, "other", "seven"), copy), account.token, "0");
    // Two copies are expected: "fourth", which none of the three commits settled, and "stale",
    // which was built on version 1 while the save stood at 3 and so became a copy itself.
    auto open = server.Send("GET", SavePath(), "", account.token);
    EXPECT_EQ(open.body.Find("conflicts")->AsArray().size(), 2U);

    // The newest commit that names it settles it; the stale one above stays.
    const auto settled =
        server.Send("PUT", SavePath(), withResolves(Commit(9500, "kept", "eight", "c8"), copy), account.token, "3");
    ASSERT_EQ(settled.status, 200) << settled.text;
    EXPECT_EQ(settled.body.Find("version")->AsInt(), 4);
    open = server.Send("GET", SavePath(), "", account.token);
    ASSERT_EQ(open.body.Find("conflicts")->AsArray().size(), 1U);
    EXPECT_EQ(open.body.Find("conflicts")->AsArray()[0].Find("description")->AsText(), "stale");
    EXPECT_EQ(open.body.Find("baseVersion")->AsInt(), 3);
    EXPECT_EQ(server.Send("GET", SavePath() + "/data", "", account.token).text, "eight");

    // A list of resolved copies that does not read is refused, and changes nothing.
    EXPECT_EQ(server.Send("PUT", SavePath(), withResolves(Commit(1, "bad", "nine"), "../x"), account.token, "4").status,
              400);
    EXPECT_EQ(server.Send("GET", SavePath(), "", account.token).body.Find("version")->AsInt(), 4);
}

TEST(GameServicesSavedGames, RefusesBadCommitsAndKeepsTheSave) {
    const TestServer server;
    const Account account = SignIn(server, NewDeviceId());
    ASSERT_EQ(server.Send("PUT", SavePath(), Commit(5, "kept", "kept"), account.token).status, 200);
    // Pairs of body and base version, each with one fault. The save stands at version 1, so "1" is
    // the current base and the fault lies in the body, except where "one" and "-1" are the fault.
    // "QQ=" is three characters long, while padded Base64 comes in groups of four. The large entry
    // is one byte over 2 MiB, 2,097,153 bytes, which Base64 turns into 2,796,204 characters.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {Commit(-1, "x", "x"), "1"},
        {Commit(5, std::string(300, 'x'), "x"), "1"},
        {Commit(5, "x", "x"), "one"},
        {Commit(5, "x", "x"), "-1"},
        {R"({"playedMilliseconds":5,"description":"x","data":"not base64!"})", "1"},
        {R"({"playedMilliseconds":5,"description":"x","data":"QQ="})", "1"},
        {R"({"playedMilliseconds":"5","description":"x","data":""})", "1"},
        {Commit(5, "x", std::string((std::size_t{2} << 20) + 1, 'x')), "1"},
        {"[broken", "1"},
    };
    for (const auto& [body, version] : bad) {
        const auto answer = server.Send("PUT", SavePath(), body, account.token, version);
        // Either status counts as a refusal, 413 being the one for a body that is too large. The
        // message shows only the first 80 characters, as one body runs to millions.
        EXPECT_TRUE(answer.status == 400 || answer.status == 413) << answer.status << " " << body.substr(0, 80);
    }
    for (const std::string& name : std::vector<std::string>{"a.b", "a%20b", std::string(65, 'a'), "x/data/data"})
        EXPECT_EQ(server.Send("PUT", SavePath(name), Commit(5, "x", "x"), account.token).status, 400) << name;
    // Read once after all the refusals: version 1 and the first description show that none of them
    // was stored as a new version.
    const auto open = server.Send("GET", SavePath(), "", account.token);
    EXPECT_EQ(open.body.Find("description")->AsText(), "kept");
    EXPECT_EQ(open.body.Find("version")->AsInt(), 1);
}
