/*
 * Runs the database link against the fixture's live server and checks what a game would see:
 * sign-in, queries, refusals, listeners and lost connections. Each test opens its own clients and
 * writes below a random path, so data left by one test does not disturb another. Single requests
 * go through Call, while tests about order or listeners collect lines in a Journal and service the
 * links until the expected lines are there. Where a connection has to break, a relay stands
 * between one client and the server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>

#include "DatabaseClient.h"
#include "FaultRelay.h"
#include "ServerLogin.h"
#include "platform/DeviceKey.h"

using Engine::DatabaseQuery;
using Engine::DatabaseResult;
using Engine::DatabaseSnapshot;
using Engine::JsonValue;
using namespace std::chrono_literals;

namespace {

/// A path below the open lobby that no other test writes.
std::string Fresh(const std::string& name) {
    // Static, so the generator is seeded once and moves on with each call. Two calls with the same
    // name therefore give different paths, and a test that needs its path again has to keep the
    // string.
    static std::mt19937_64 random(std::random_device{}());
    return "lobby/link-test-" + std::to_string(random()) + "/" + name;
}

/// What a test's listener heard, and what its requests answered, in the one order `Service` told them.
struct Journal {
    std::vector<std::string> lines;

    // The callback keeps a pointer to this journal, so the journal must stay alive and in place
    // while a link may still call it.
    Engine::DatabaseDone Answer(const std::string& name) {
        return [this, name](const DatabaseResult& result) {
            lines.push_back(name + (result.Faulted() ? " failed" : " ok"));
        };
    }
    // Writes the name and the value's JSON as one line. A path that holds nothing is heard as
    // null, for example "own null", which is how the tests notice a removal.
    std::function<void(const DatabaseSnapshot&)> Heard(const std::string& name) {
        return [this, name](const DatabaseSnapshot& snapshot) { lines.push_back(name + " " + snapshot.value.Dump()); };
    }
    bool Has(const std::string& line) const { return std::ranges::find(lines, line) != lines.end(); }
};

TEST(DatabaseLink, SignsInAsTheSameUidForTheSameKeyAndANewOneForAnother) {
    const std::string key = Platform::MakeSecretKey();
    DatabaseClient first(ServerPort(), key);
    DatabaseClient again(ServerPort(), key);
    DatabaseClient other(ServerPort());
    EXPECT_FALSE(first.link.Uid().empty());
    EXPECT_EQ(first.link.Uid(), again.link.Uid());
    EXPECT_NE(first.link.Uid(), other.link.Uid());
    // The uid appears in paths and the key is what signs a player in, so the uid must not carry
    // the key's text.
    EXPECT_EQ(first.link.Uid().find(key), std::string::npos);
}

TEST(DatabaseLink, ReadsWritesAndRemovesAndOrdersQueries) {
    DatabaseClient client(ServerPort());
    const std::string scores = Fresh("scores");
    // The scores cover each kind that has to be ordered: the numbers 30, 10 and 20, a text, a
    // true, and one child with no score at all.
    const JsonValue table = JsonValue::Parse(
        R"({"ann":{"score":30},"bob":{"score":10},"cid":{"score":"x"},"dee":{"name":"d"},"eve":{"score":true},"fay":{"score":20}})");
    ASSERT_FALSE(client.Call([&](auto done) { client.link.Set(scores, table, done); }).Faulted());

    struct Case {
        DatabaseQuery query;
        std::vector<std::string> keys;
    };
    // The full order is dee, eve, bob, fay, ann, cid. The first two are dee and eve. The last two
    // are ann and cid, still told in ascending order and not from the end backwards.
    DatabaseQuery first2 = DatabaseQuery::ByChild("score");
    first2.limitToFirst = 2;
    DatabaseQuery last2 = DatabaseQuery::ByChild("score");
    last2.limitToLast = 2;
    // Both ends of a range count: 15 to 30 drops bob with 10 and keeps fay with 20 and ann with
    // 30. The true, the text and the missing score sort outside the numbers, so they drop out too.
    DatabaseQuery numbers = DatabaseQuery::ByChild("score");
    numbers.startAt = JsonValue(15);
    numbers.endAt = JsonValue(30);
    DatabaseQuery keys = DatabaseQuery::ByKey();
    keys.startAt = JsonValue("bob");
    keys.endAt = JsonValue("dee");
    DatabaseQuery exact = DatabaseQuery::ByChild("score");
    exact.equalTo = JsonValue(10);
    const std::vector<Case> cases = {
        // A child without the ordering child counts as null, then true, then numbers, then text.
        {DatabaseQuery::ByChild("score"), {"dee", "eve", "bob", "fay", "ann", "cid"}},
        {first2, {"dee", "eve"}},
        {last2, {"ann", "cid"}},
        {numbers, {"fay", "ann"}},
        {keys, {"bob", "cid", "dee"}},
        {exact, {"bob"}},
    };
    for (const Case& test : cases) {
        const DatabaseResult result = client.Call([&](auto done) { client.link.Get(scores, test.query, done); });
        ASSERT_FALSE(result.Faulted()) << result.error;
        std::vector<std::string> got;
        got.reserve(result.snapshot.children.size());
        for (const auto& [key, value] : result.snapshot.children)
            got.push_back(key);
        // Comparing the lists as they stand checks the order of the children as well as which ones
        // came back.
        EXPECT_EQ(got, test.keys) << test.query.child;
    }

    // Without a query the value comes back whole, and the snapshot's key is the last part of the
    // path.
    const DatabaseResult whole = client.Call([&](auto done) { client.link.Get(scores + "/ann", std::nullopt, done); });
    EXPECT_EQ(whole.snapshot.key, "ann");
    EXPECT_EQ(whole.snapshot.value.Dump(), R"({"score":30})");
    ASSERT_FALSE(client.Call([&](auto done) { client.link.Remove(scores + "/ann", done); }).Faulted());
    EXPECT_FALSE(
        client.Call([&](auto done) { client.link.Get(scores + "/ann", std::nullopt, done); }).snapshot.Exists());
}

TEST(DatabaseLink, ReplacesTheServerTimestampAndRefusesWhatTheRulesForbid) {
    DatabaseClient client(ServerPort());
    const std::string at = Fresh("made");
    ASSERT_FALSE(
        client
            .Call([&](auto done) {
                client.link.Set(at, JsonValue::MakeObject({{"tC", Engine::DatabaseService::ServerTimestamp()}}), done);
            })
            .Faulted());
    const JsonValue made =
        client.Call([&](auto done) { client.link.Get(at + "/tC", std::nullopt, done); }).snapshot.value;
    // The kind is asserted first, so the number is read only from a value that is one. It is what
    // the server put in place of the marker.
    ASSERT_EQ(made.GetKind(), JsonValue::Kind::Int);
    EXPECT_GT(made.AsInt(), 0);

    // Another player's record, a path outside the tree's parts, and paths that do not read.
    DatabaseClient other(ServerPort());
    for (const std::string& path :
         {"players/" + other.link.Uid() + "/pI", std::string("games/x"), std::string("lobby/../players"),
          std::string("lobby//x"), std::string("lobby/a.b")}) {
        // Looks only at whether the request failed, so a refusal counts whether the link or the
        // server made it.
        EXPECT_TRUE(client.Call([&](auto done) { client.link.Set(path, JsonValue(1), done); }).Faulted()) << path;
        EXPECT_TRUE(client.Call([&](auto done) { client.link.Get(path, std::nullopt, done); }).Faulted()) << path;
    }
    // Its own record is its own.
    const std::string own = "players/" + client.link.Uid() + "/pI";
    // Same form of path as the first one refused above, with only the uid changed. That shows the
    // earlier refusal was about whose record it is and not about the path.
    EXPECT_FALSE(client.Call([&](auto done) { client.link.Set(own, JsonValue("me"), done); }).Faulted());
    EXPECT_EQ(client.Call([&](auto done) { client.link.Get(own, std::nullopt, done); }).snapshot.value.AsText(), "me");
}

TEST(DatabaseLink, TellsListenersOfAWriteBeforeItsAnswerAndStopsAfterUnlisten) {
    DatabaseClient writer(ServerPort());
    DatabaseClient watcher(ServerPort());
    const std::string room = Fresh("room");
    Journal journal;
    const auto own = writer.link.Listen(room, std::nullopt, journal.Heard("own"));
    const auto theirs = watcher.link.Listen(room, std::nullopt, journal.Heard("theirs"));
    // Each listener first hears the present state, here null. Waiting for both makes sure they are
    // in place before the write, and leaves two lines in the journal.
    ASSERT_TRUE(Serve({&writer, &watcher}, [&] { return journal.Has("own null") && journal.Has("theirs null"); }));

    writer.link.Set(room + "/waitingPlayers/a", JsonValue(true), journal.Answer("set"));
    // Five lines are the two nulls from before, the new value heard by each of the two listeners,
    // and "set ok".
    ASSERT_TRUE(Serve({&writer, &watcher}, [&] { return journal.Has("set ok") && journal.lines.size() >= 5; }));
    const auto heard = std::ranges::find(journal.lines, R"(own {"waitingPlayers":{"a":true}})");
    const auto answered = std::ranges::find(journal.lines, "set ok");
    ASSERT_NE(heard, journal.lines.end());
    // Both iterators point into the same vector, so the smaller one is the line that came earlier.
    // Only the writer's own listener is held to this order; the watcher has another connection and
    // may hear the value before or after the answer.
    EXPECT_LT(heard, answered);
    EXPECT_TRUE(journal.Has(R"(theirs {"waitingPlayers":{"a":true}})"));

    writer.link.Unlisten(own);
    // Without this the nulls from the start would still be found, and the checks below would read
    // old lines.
    journal.lines.clear();
    writer.link.Remove(room, journal.Answer("remove"));
    ASSERT_TRUE(Serve({&writer, &watcher}, [&] { return journal.Has("remove ok") && journal.Has("theirs null"); }));
    // A listener on the writer's link would have heard the removal before "remove ok", so by now
    // its silence is conclusive.
    EXPECT_FALSE(journal.Has("own null"));
    watcher.link.Unlisten(theirs);
}

TEST(DatabaseLink, RunsOnDisconnectWritesOnACutAndOnAStallButNotOnceCancelled) {
    struct Case {
        const char* name;
        bool stall;
        bool cancel;
        // Whether the room is expected to vanish. It also picks the wait below: 15 s for a removal
        // that should come, 1 s for one that should not.
        bool removed;
    };
    for (const Case& test :
         {Case{"cut", false, false, true}, Case{"stall", true, false, true}, Case{"cancelled", false, true, false}}) {
        SCOPED_TRACE(test.name);
        // Only the leaving client goes through the relay, so the watcher's connection survives the
        // fault and can report what the server did. Declared first, the relay also outlives the
        // client that uses it.
        FaultRelay relay(ServerPort());
        DatabaseClient leaving(relay.Port());
        DatabaseClient watcher(ServerPort());
        const std::string room = Fresh(test.name);
        ASSERT_FALSE(leaving.Call([&](auto done) {
                                leaving.link.Set(room, JsonValue::MakeObject({{"p", 1}}), done);
                            })
                         .Faulted());
        // Registers the removal with the server in advance, since a client that has lost its
        // connection can no longer ask for it.
        ASSERT_FALSE(leaving.Call([&](auto done) { leaving.link.OnDisconnectRemove(room, done); }).Faulted());
        // Cuts off the last part of the path: "lobby/link-test-7/cancelled" becomes
        // "lobby/link-test-7". Cancelling there has to reach the removal registered one level
        // further down.
        if (test.cancel) {
            // Cancelled from a path above it.
            const std::string above = room.substr(0, room.rfind('/'));
            ASSERT_FALSE(leaving.Call([&](auto done) { leaving.link.CancelOnDisconnect(above, done); }).Faulted());
        }

        Journal journal;
        watcher.link.Listen(room, std::nullopt, journal.Heard("room"));
        // The watcher must have seen the room filled, so that a later null can only mean it was
        // removed.
        ASSERT_TRUE(Serve({&watcher}, [&] { return journal.Has(R"(room {"p":1})"); }));
        if (test.stall)
            relay.Stall(true);
        else
            relay.Cut();
        // The server notices a stalled link by its silence, 1 s in the fixture. A busy machine may take a while
        // longer to show it, so only the write that must never come is given a short wait.
        const bool removed = Serve(
            {&leaving, &watcher}, [&] { return journal.Has("room null"); }, test.removed ? 15s : 1s);
        // In the cancelled case Serve has to use up its whole wait and return false; a removal
        // within that second fails the test.
        EXPECT_EQ(removed, test.removed);
        if (!test.stall) {
            // The link learns of the cut from its own socket, which may come after the watcher heard the removal.
            EXPECT_TRUE(Serve(
                {&leaving}, [&] { return !leaving.link.IsOnline(); }, 5s));
        }
        relay.Stall(false);
    }
}

TEST(DatabaseLink, FailsWhatIsUnansweredWhenTheLinkDropsAndComesBackSignedIn) {
    FaultRelay relay(ServerPort());
    DatabaseClient client(relay.Port());
    const std::string uid = client.link.Uid();
    const std::string at = Fresh("back");
    Journal journal;
    client.link.Listen(at, std::nullopt, journal.Heard("at"));
    ASSERT_TRUE(Serve({&client}, [&] { return journal.Has("at null"); }));

    // Stalling before the write keeps its answer from getting back, so the request is certain to
    // be open when the cut comes. Without the stall, the write might be answered in time and "held
    // failed" would not appear.
    relay.Stall(true);
    client.link.Set(at, JsonValue(1), journal.Answer("held"));
    relay.Cut();
    relay.Stall(false);
    ASSERT_TRUE(Serve({&client}, [&] { return journal.Has("held failed"); }));
    EXPECT_FALSE(client.link.IsOnline());
    // The link stays offline after a drop until GoOnline is called, and a request made meanwhile
    // ends as failed.
    EXPECT_TRUE(client.Call([&](auto done) { client.link.Get(at, std::nullopt, done); }).Faulted());

    // Online again: signed in as before, and the listener hears again.
    journal.lines.clear();
    client.link.GoOnline();
    // Sent straight after GoOnline, with no new sign-in and no new Listen. The write succeeding
    // and "at 2" being heard show that the link restored both by itself.
    client.link.Set(at, JsonValue(2), journal.Answer("again"));
    ASSERT_TRUE(Serve({&client}, [&] { return journal.Has("again ok") && journal.Has("at 2"); }));
    EXPECT_EQ(client.link.Uid(), uid);
}

TEST(DatabaseLink, RefusesRequestsThatDoNotReadBeforeTheyGo) {
    DatabaseClient client(ServerPort());
    DatabaseQuery tooMany = DatabaseQuery::ByValue();
    tooMany.limitToFirst = 1001;
    DatabaseQuery both = DatabaseQuery::ByValue();
    both.limitToFirst = 1;
    both.limitToLast = 1;
    for (const auto& query : {tooMany, both}) {
        const DatabaseResult result = client.Call([&](auto done) { client.link.Get(Fresh("q"), query, done); });
        EXPECT_TRUE(result.Faulted());
        // Code 0 tells a refusal by the link itself from an error the server answered with.
        EXPECT_EQ(result.code, 0) << "refused before it went";
    }
    std::string deep = "lobby";
    // Gives a path of 41 parts, "lobby" and forty times "d", each readable by itself; it is the
    // depth that has to be refused.
    for (int i = 0; i < 40; ++i)
        deep += "/d";
    EXPECT_TRUE(client.Call([&](auto done) { client.link.Set(deep, JsonValue(1), done); }).Faulted());
    EXPECT_TRUE(
        client.Call([&](auto done) { client.link.Set(Fresh("big"), JsonValue(std::string(70'000, 'x')), done); })
            .Faulted());
    // The link is still good.
    EXPECT_FALSE(client.Call([&](auto done) { client.link.Set(Fresh("fine"), JsonValue(1), done); }).Faulted());
}

TEST(DatabaseLink, EndsRequestsMadeOfflineFaulted) {
    DatabaseClient client(ServerPort());
    client.link.GoOffline();
    const DatabaseResult result = client.Call([&](auto done) { client.link.Get(Fresh("off"), std::nullopt, done); });
    EXPECT_TRUE(result.Faulted());
    // Going offline clears the uid, so code that needs it afterwards must copy it first, as the
    // reconnect test does.
    EXPECT_TRUE(client.link.Uid().empty());
}

}  // namespace
