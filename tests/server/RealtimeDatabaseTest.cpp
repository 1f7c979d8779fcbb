#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <thread>

#include "FaultRelay.h"
#include "OwnDatabase.h"
#include "RoomClient.h"
#include "TestServer.h"
#include "engine/base/Format.h"
#include "nodes/RedisProcess.h"
#include "server/realtime/DatabaseService.h"
#include "server/store/Database.h"
#include "support/ServerProcess.h"
#include "wire/Database.h"

using Engine::JsonValue;

namespace {

constexpr std::int64_t kFixedTime = 86'400'000;

/// A signed-in link to the fixture's database, which answers each request before it is given the next.
class DbLink {
public:
    explicit DbLink(const TestServer& server, std::string deviceKey = NewDeviceId(), unsigned short port = 0)
        : link(port ? port : server.Port(), server.NewPlayer(), std::string(Wire::Database::kPath)) {
        if (deviceKey.empty())
            return;
        const JsonValue answer = Call(JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", deviceKey}}));
        EXPECT_EQ(KindOf(answer), "signedIn") << answer.Dump();
        if (const JsonValue* given = answer.Find("uid"))
            uid = given->AsText();
    }

    /// Sends the request with an id of its own, and gives its answer; what came before it is kept in `before`.
    JsonValue Call(JsonValue request) {
        const std::int64_t id = nextId++;
        request.Set("id", id);
        link.Send(request);
        before.clear();
        while (const std::optional<JsonValue> message = link.Next()) {
            const JsonValue* answered = message->Find("id");
            if (answered && answered->AsInt() == id)
                return *message;
            before.push_back(*message);
        }
        ADD_FAILURE() << "No answer to " << request.Dump();
        return {};
    }

    JsonValue Set(const std::string& path, JsonValue value) {
        return Call(JsonValue::MakeObject({{"op", "set"}, {"path", path}, {"value", std::move(value)}}));
    }
    JsonValue Get(const std::string& path) { return Call(JsonValue::MakeObject({{"op", "get"}, {"path", path}})); }
    /// The value at the path as text, or a note where none came.
    std::string ValueAt(const std::string& path) {
        const JsonValue answer = Get(path);
        const JsonValue* value = answer.Find("value");
        return value ? value->Dump() : "(no value) " + answer.Dump();
    }
    JsonValue Query(const std::string& path, JsonValue query) {
        return Call(JsonValue::MakeObject({{"op", "get"}, {"path", path}, {"query", std::move(query)}}));
    }

    RoomClient link;
    std::string uid;
    std::vector<JsonValue> before;

private:
    std::int64_t nextId = 1;
};

/// A path of this test's own in the lobby, which any signed-in link may write.
std::string Scratch() {
    return "lobby/test-" + NewDeviceId().substr(0, 20);
}

int CodeOf(const JsonValue& answer) {
    const JsonValue* code = answer.Find("code");
    return KindOf(answer) == "error" && code ? static_cast<int>(code->AsInt()) : 0;
}

/// The keys of a query's answer, in its order.
std::string KeysOf(const JsonValue& answer) {
    std::string keys;
    const JsonValue* children = answer.Find("children");
    if (!children)
        return "(no children) " + answer.Dump();
    for (const JsonValue& pair : children->AsArray())
        keys += (keys.empty() ? "" : " ") + pair.AsArray()[0].AsText();
    return keys;
}

}  // namespace

TEST(RealtimeDatabase, LetsALinkReadAndWriteOnlyWhatIsItsOwn) {
    const TestServer server;
    DbLink anonymous(server, "");
    EXPECT_EQ(CodeOf(anonymous.Get("lobby")), Wire::Database::Code::kNotSignedIn);

    DbLink me(server);
    // The other player signs in again for its check at the end: a link that sits silent for the fixture's second is
    // cut, and the cases below may take longer than that.
    const std::string otherKey = NewDeviceId();
    const std::string otherUid = DbLink(server, otherKey).uid;
    ASSERT_EQ(me.uid.size(), 28U);
    EXPECT_NE(me.uid, otherUid);
    const std::string mine = "players/" + me.uid + "/pI";
    const std::string theirs = "players/" + otherUid + "/pI";
    const std::string board = "leaderboards/test-" + NewDeviceId().substr(0, 12);
    struct Case {
        std::string path;
        bool read;
        bool write;
    };
    const Case cases[] = {
        {mine, true, true},
        {theirs, false, false},
        {"players", false, false},
        {Scratch(), true, true},
        {board + "/" + me.uid, true, true},
        {board + "/week/" + me.uid, true, true},
        {board + "/" + otherUid, true, false},
        // Below another's entry, a uid of its own is no entry of the writer's; nor is a part of its own entry.
        {board + "/" + otherUid + "/" + me.uid, true, false},
        {board + "/week/" + otherUid + "/score/" + me.uid, true, false},
        {board + "/" + me.uid + "/score", true, false},
        {board, true, false},
        {"games/x", false, false},
        {"lobby", true, false},
        {"", false, false},
    };
    const int denied = Wire::Database::Code::kPermissionDenied;
    for (const Case& c : cases) {
        EXPECT_EQ(CodeOf(me.Get(c.path)), c.read ? 0 : denied) << c.path;
        EXPECT_EQ(CodeOf(me.Set(c.path, JsonValue::MakeObject({{"n", 1}}))), c.write ? 0 : denied) << c.path;
        EXPECT_EQ(
            CodeOf(me.Call(JsonValue::MakeObject({{"op", "onDisconnect"}, {"action", "remove"}, {"path", c.path}}))),
            c.write ? 0 : denied)
            << c.path;
    }
    EXPECT_EQ(DbLink(server, otherKey).ValueAt(theirs), "null");
    EXPECT_EQ(CodeOf(me.Call(JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", theirs}}))), denied);

    // The same device key signs in as the same user on every link, and one link is one user.
    const std::string key = NewDeviceId();
    DbLink first(server, key);
    DbLink again(server, key);
    EXPECT_EQ(first.uid, again.uid);
    EXPECT_EQ(CodeOf(again.Call(JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}))),
              denied);
}

TEST(RealtimeDatabase, RefusesBadPathsQueriesAndValuesBeforeUsingThem) {
    const TestServer server;
    DbLink me(server);
    const std::string base = Scratch();
    std::string deep = base;
    // The scratch path is two deep.
    for (int i = 0; i < 30; ++i)
        deep += "/d";
    const std::string bad[] = {
        base + "//a", base + "/../players", "/" + base,     base + "/",      base + "/a.b",
        base + "/a$", base + "/a#",         base + "/a[0]", base + "/a\x01", base + "/" + std::string(769, 'x'),
        deep + "/x"};
    for (const std::string& path : bad)
        EXPECT_EQ(CodeOf(me.Set(path, 1)), Wire::Database::Code::kInvalidRequest) << path;
    EXPECT_EQ(CodeOf(me.Set(base + "/" + std::string(768, 'x'), 1)), 0);
    // 32 deep is the most.
    EXPECT_EQ(CodeOf(me.Set(deep, 1)), 0);
    EXPECT_EQ(CodeOf(me.Set(deep, JsonValue::MakeObject({{"x", 1}}))), Wire::Database::Code::kInvalidRequest);

    const JsonValue badQueries[] = {
        JsonValue::MakeObject({{"orderBy", "size"}}),
        JsonValue::MakeObject({{"orderBy", "child"}}),
        JsonValue::MakeObject({{"orderBy", "value"}, {"limitToFirst", 0}}),
        JsonValue::MakeObject({{"orderBy", "value"}, {"limitToLast", 1001}}),
        JsonValue::MakeObject({{"orderBy", "value"}, {"limitToFirst", 1}, {"limitToLast", 1}}),
        JsonValue::MakeObject({{"orderBy", "key"}, {"startAt", 3}}),
        JsonValue::MakeObject({{"orderBy", "value"}, {"equalTo", JsonValue::MakeObject()}}),
        JsonValue::MakeObject({{"orderBy", "value"}, {"equalTo", 1}, {"startAt", 1}}),
    };
    for (const JsonValue& query : badQueries)
        EXPECT_EQ(CodeOf(me.Query(base, query)), Wire::Database::Code::kInvalidRequest) << query.Dump();
    EXPECT_EQ(CodeOf(me.Query(base, JsonValue::MakeObject({{"orderBy", "value"}, {"limitToLast", 1000}}))), 0);

    const JsonValue badValues[] = {
        JsonValue::MakeObject({{"a.b", 1}}),
        JsonValue::MakeObject({{"", 1}}),
        JsonValue::MakeObject({{".sv", "now"}}),
    };
    for (const JsonValue& value : badValues)
        EXPECT_EQ(CodeOf(me.Set(base + "/v", value)), Wire::Database::Code::kInvalidRequest) << value.Dump();
    EXPECT_EQ(CodeOf(me.Call(JsonValue::MakeObject({{"op", "drop"}, {"path", base}}))),
              Wire::Database::Code::kInvalidRequest);
    me.link.SendText("not json");
    EXPECT_EQ(CodeOf(me.link.Expect("error")), Wire::Database::Code::kInvalidRequest);
    // A refused id is not sent back, for the game could not read it.
    me.link.SendText(R"({"op":"get","path":"lobby","id":-2})");
    const JsonValue refused = me.link.Expect("error");
    EXPECT_EQ(refused.Find("id"), nullptr);
    EXPECT_NO_THROW(Wire::Database::Answer::Read(refused));
}

TEST(RealtimeDatabase, OrdersChildrenByClassThenValueThenKey) {
    const TestServer server;
    DbLink me(server);
    const std::string base = Scratch();
    // One child of each class, two that tie, and one that lacks the ordering child.
    const std::pair<const char*, JsonValue> children[] = {
        {"obj", JsonValue::MakeObject({{"r", JsonValue::MakeObject({{"x", 1}})}})},
        {"txtB", JsonValue::MakeObject({{"r", "b"}})},
        {"txtA", JsonValue::MakeObject({{"r", "a"}})},
        {"big", JsonValue::MakeObject({{"r", 10}})},
        {"half", JsonValue::MakeObject({{"r", 2.5}})},
        {"tie2", JsonValue::MakeObject({{"r", 2}})},
        {"tie1", JsonValue::MakeObject({{"r", 2}})},
        {"yes", JsonValue::MakeObject({{"r", true}})},
        {"no", JsonValue::MakeObject({{"r", false}})},
        {"none", JsonValue::MakeObject({{"s", 1}})},
    };
    JsonValue all = JsonValue::MakeObject();
    for (const auto& [key, value] : children)
        all.Set(key, value);
    ASSERT_EQ(CodeOf(me.Set(base, all)), 0);

    const auto child = [](const JsonValue& more = JsonValue::MakeObject()) {
        JsonValue query = JsonValue::MakeObject({{"orderBy", "child"}, {"child", "r"}});
        for (const auto& [key, value] : more.AsObject())
            query.Set(key, value);
        return query;
    };
    struct Case {
        JsonValue query;
        std::string keys;
    };
    const Case cases[] = {
        {child(), "none no yes tie1 tie2 half big txtA txtB obj"},
        {child(JsonValue::MakeObject({{"limitToFirst", 3}})), "none no yes"},
        {child(JsonValue::MakeObject({{"limitToLast", 2}})), "txtB obj"},
        {child(JsonValue::MakeObject({{"startAt", 2}, {"endAt", 10}})), "tie1 tie2 half big"},
        {child(JsonValue::MakeObject({{"startAt", 2.1}})), "half big txtA txtB obj"},
        {child(JsonValue::MakeObject({{"endAt", true}})), "none no yes"},
        {child(JsonValue::MakeObject({{"equalTo", 2}})), "tie1 tie2"},
        {child(JsonValue::MakeObject({{"equalTo", "b"}})), "txtB"},
        {child(JsonValue::MakeObject({{"startAt", 2}, {"limitToLast", 2}, {"endAt", "a"}})), "big txtA"},
        {JsonValue::MakeObject({{"orderBy", "key"}, {"startAt", "n"}, {"endAt", "tie2"}}), "no none obj tie1 tie2"},
        {JsonValue::MakeObject({{"orderBy", "child"}, {"child", "r/x"}, {"limitToLast", 1}}), "obj"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeysOf(me.Query(base, c.query)), c.keys) << c.query.Dump();

    // Keys that are whole numbers come first, by number; an array is kept as an object of its indexes.
    ASSERT_EQ(CodeOf(me.Set(base + "/k", JsonValue::MakeObject({{"b", 1}, {"10", 2}, {"9", 3}, {"a", 4}, {"09", 5}}))),
              0);
    EXPECT_EQ(KeysOf(me.Query(base + "/k", JsonValue::MakeObject({{"orderBy", "key"}}))), "9 10 09 a b");
    EXPECT_EQ(KeysOf(me.Query(base + "/k", JsonValue::MakeObject({{"orderBy", "value"}, {"limitToFirst", 2}}))),
              "b 10");
    ASSERT_EQ(CodeOf(me.Set(base + "/list", JsonValue::MakeArray({"x", JsonValue(), "z"}))), 0);
    EXPECT_EQ(me.Get(base + "/list").Find("value")->Dump(), R"({"0":"x","2":"z"})");
    EXPECT_EQ(KeysOf(me.Query(base + "/missing", JsonValue::MakeObject({{"orderBy", "key"}}))), "");
}

TEST(RealtimeDatabase, SendsAWritesChangesToEveryListenerBeforeItsAnswer) {
    const TestServer server;
    DbLink writer(server);
    DbLink watcher(server);
    const std::string base = Scratch();

    // A listener gets the value at once, then each change at or below its path, and null once it is removed.
    ASSERT_EQ(CodeOf(writer.Call(JsonValue::MakeObject({{"op", "listen"}, {"lid", 7}, {"path", base + "/room"}}))), 0);
    JsonValue first = writer.link.Expect("value");
    EXPECT_TRUE(first.Find("value")->IsNull());
    ASSERT_EQ(
        CodeOf(watcher.Call(JsonValue::MakeObject(
            {{"op", "listen"}, {"lid", 1}, {"path", base}, {"query", JsonValue::MakeObject({{"orderBy", "key"}})}}))),
        0);
    watcher.link.Expect("value");

    const JsonValue answer = writer.Set(base + "/room/waitingPlayers/a", true);
    EXPECT_EQ(KindOf(answer), "ok");
    ASSERT_EQ(writer.before.size(), 1U) << "the writer's own listener hears of the write before its answer";
    EXPECT_EQ(writer.before[0].Find("lid")->AsInt(), 7);
    EXPECT_EQ(writer.before[0].Find("value")->Dump(), R"({"waitingPlayers":{"a":true}})");
    const JsonValue seen = watcher.link.Expect("value");
    EXPECT_EQ(seen.Find("children")->Dump(), R"([["room",{"waitingPlayers":{"a":true}}]])");

    // A write that changes nothing tells no one; one above the path tells the listener below it.
    writer.Set(base + "/room/waitingPlayers/a", true);
    EXPECT_TRUE(writer.before.empty());
    writer.Set(base, JsonValue::MakeObject({{"room", JsonValue::MakeObject({{"max", 2}})}}));
    ASSERT_EQ(writer.before.size(), 1U);
    EXPECT_EQ(writer.before[0].Find("value")->Dump(), R"({"max":2})");
    EXPECT_EQ(KindOf(writer.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", base + "/room"}}))), "ok");
    ASSERT_EQ(writer.before.size(), 1U);
    EXPECT_TRUE(writer.before[0].Find("value")->IsNull());

    // After unlisten nothing more comes.
    writer.Call(JsonValue::MakeObject({{"op", "unlisten"}, {"lid", 7}}));
    writer.Set(base + "/room/max", 3);
    EXPECT_TRUE(writer.before.empty());
}

TEST(RealtimeDatabase, ReplacesTheServerTimestampWhereverItStands) {
    const TestServer server;
    DbLink me(server);
    const std::string base = Scratch();
    const JsonValue stamp = JsonValue::MakeObject({{".sv", "timestamp"}});
    me.Set(base, JsonValue::MakeObject({{"tC", stamp}, {"deep", JsonValue::MakeObject({{"at", stamp}})}}));
    const std::string time = std::to_string(kFixedTime);
    EXPECT_EQ(me.Get(base).Find("value")->Dump(), R"({"deep":{"at":)" + time + R"(},"tC":)" + time + "}");
}

TEST(RealtimeDatabase, RunsOnDisconnectWritesOnACloseAResetAndAStallButNotOnceCancelled) {
    const TestServer server;
    const std::string base = Scratch();
    const JsonValue made =
        DbLink(server).Set(base, JsonValue::MakeObject({{"close", 1}, {"reset", 1}, {"stall", 1}, {"kept", 1}}));
    ASSERT_EQ(KindOf(made), "ok") << made.Dump();
    FaultRelay relay(server.Port());

    const auto arm = [&](DbLink& link, const std::string& name) {
        EXPECT_EQ(CodeOf(link.Call(JsonValue::MakeObject(
                      {{"op", "onDisconnect"}, {"action", "remove"}, {"path", base + "/" + name}}))),
                  0);
        EXPECT_EQ(CodeOf(link.Call(JsonValue::MakeObject({{"op", "onDisconnect"},
                                                          {"action", "set"},
                                                          {"path", base + "/gone/" + name},
                                                          {"value", JsonValue::MakeObject({{".sv", "timestamp"}})}}))),
                  0);
    };
    // Each check watches through a link of its own: the fixture's server drops a link silent for 1 s, and one
    // kept idle while the next link is armed could be dropped on a loaded machine.
    const auto gone = [&](DbLink&& watcher, const std::string& name, std::chrono::milliseconds within) {
        const auto until = std::chrono::steady_clock::now() + within;
        // The link's writes are kept one after the other: the removal may be seen before the stamp.
        while (std::chrono::steady_clock::now() < until) {
            if (watcher.ValueAt(base + "/" + name) == "null" &&
                watcher.ValueAt(base + "/gone/" + name) == std::to_string(kFixedTime))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    };

    {
        DbLink closing(server);
        arm(closing, "close");
        closing.link.Close();
    }
    EXPECT_TRUE(gone(DbLink(server), "close", std::chrono::seconds(3)));
    {
        DbLink reset(server, NewDeviceId(), relay.Port());
        arm(reset, "reset");
        relay.Cut();
        EXPECT_TRUE(gone(DbLink(server), "reset", std::chrono::seconds(3)));
    }
    {
        DbLink stalled(server, NewDeviceId(), relay.Port());
        arm(stalled, "stall");
        DbLink watcher(server);
        relay.Stall(true);
        // Silent for 1 s, the stalled link is dropped.
        EXPECT_FALSE(gone(std::move(watcher), "stall", std::chrono::milliseconds(300)));
        EXPECT_TRUE(gone(DbLink(server), "stall", std::chrono::seconds(4)));
        relay.Stall(false);
    }
    {
        DbLink cancelled(server);
        arm(cancelled, "kept");
        EXPECT_EQ(CodeOf(cancelled.Call(JsonValue::MakeObject({{"op", "cancelOnDisconnect"}, {"path", base}}))), 0);
        cancelled.link.Close();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    DbLink watcher(server);
    EXPECT_EQ(watcher.ValueAt(base + "/kept"), "1");
    EXPECT_EQ(watcher.ValueAt(base + "/gone/kept"), "null");
}

namespace {

class RecordingOutlet : public Server::DatabaseOutlet {
public:
    void Send(std::shared_ptr<const std::string> frame) override { frames.push_back(*frame); }
    void Cut(std::string_view) override { cut = true; }
    std::vector<std::string> frames;
    bool cut = false;
};

/// Keeps each change in the test's store at once, and reads back at once what the store kept after the tree.
class StoreKeeper : public Server::DatabaseKeeper {
public:
    explicit StoreKeeper(Server::Database& store) : store(store) {}
    void Keep(Server::DatabaseChange change, std::function<void(Server::DatabaseKept)> done) override {
        Server::DatabaseKept kept;
        store.Transact([&](Server::Sql& sql) { kept = Server::DatabaseService::KeepIf(sql, change); });
        if (kept.outcome == Server::DatabaseKept::Outcome::Behind)
            ++turnedBack;
        done(std::move(kept));
    }
    void CatchUp(std::int64_t after, std::function<void(Server::DatabaseCatchUp)> done) override {
        Server::DatabaseCatchUp caught;
        store.Read([&](Server::Sql& sql) { caught = Server::DatabaseService::ReadSince(sql, after); });
        done(std::move(caught));
    }
    Server::Database& store;
    /// Writes that the store sent back, another's change that bears on them having come first.
    int turnedBack = 0;
};

}  // namespace

TEST(RealtimeDatabase, ReadsBackFromTheStoreWhatItsWritesLeft) {
    const std::unique_ptr<Server::Database> store = OpenTestDatabase();
    // The store may be the fixture server's: this test keeps to a path of its own.
    const std::string base = Scratch();
    Server::Clock clock;
    clock.Fix(kFixedTime);
    StoreKeeper keeper(*store);
    Server::DatabaseService service(clock, keeper);
    RecordingOutlet outlet;
    const auto id = service.Open(outlet, "player");
    const auto send = [&](const JsonValue& message) { service.Receive(id, message.Dump()); };
    send(JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}));
    // Even where the store keeps a change at once, the listeners hear of it before the writer's answer.
    send(JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", base + "/rooms"}}));
    send(JsonValue::MakeObject({{"op", "set"}, {"path", base + "/rooms/r0"}, {"value", 1}}));
    ASSERT_EQ(outlet.frames.size(), 5U);
    EXPECT_EQ(outlet.frames[3], R"({"ev":"value","lid":1,"value":{"r0":1}})");
    EXPECT_EQ(outlet.frames[4], R"({"ev":"ok"})");
    send(JsonValue::MakeObject({{"op", "remove"}, {"path", base + "/rooms/r0"}}));
    const std::vector<std::pair<std::string, JsonValue>> writes = {
        {base + "/rooms/r1", JsonValue::MakeObject({{"name", "r1"}, {"max", 2}, {"open", true}})},
        {base + "/rooms/r1/max", "leaf"},
        {base + "/rooms/r1/max/deeper", 3},
        {base + "/rooms/r2", JsonValue::MakeObject({{"tC", JsonValue::MakeObject({{".sv", "timestamp"}})}})},
        {base + "/rooms/r1/open", JsonValue()},
        {base + "/roomInfo", JsonValue::MakeObject({{"r1", 1.5}, {"r10", "x"}, {"r1-", false}})},
        {base + "/roomInfo/r1", JsonValue()},
        {base + "/nothing/here", JsonValue()},
    };
    for (const auto& [path, value] : writes)
        send(JsonValue::MakeObject({{"op", "set"}, {"path", path}, {"value", value}}));
    for (const std::string& frame : outlet.frames)
        EXPECT_EQ(frame.find("error"), std::string::npos) << frame;
    const std::string expected = service.ValueAt(Wire::Database::ReadPath(base)).Dump();
    EXPECT_EQ(expected, R"({"roomInfo":{"r1-":false,"r10":"x"},"rooms":{"r1":{"max":{"deeper":3},"name":"r1"},)"
                        R"("r2":{"tC":86400000}}})");

    Server::DatabaseService restarted(clock, keeper);
    store->Read([&](Server::Sql& sql) { Server::DatabaseService::LoadFrom(sql, restarted); });
    EXPECT_EQ(restarted.ValueAt(Wire::Database::ReadPath(base)).Dump(), expected);
    service.Closed(id);
}

namespace {

/// A player of a service that the test runs in its own process, on a store that it reads and writes itself.
struct ServicePlayer {
    std::string account = "p-" + NewDeviceId().substr(0, 12);
    std::string deviceKey = NewDeviceId();
    std::string uid = Server::DatabaseService::UidOf(deviceKey);
    RecordingOutlet outlet;
    Server::DatabaseService::ConnectionId id = 0;

    void Open(Server::DatabaseService& service) {
        id = service.Open(outlet, account);
        service.Receive(id, JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", deviceKey}}).Dump());
    }
    /// Sets the value at the path, or removes what is there for none, and gives the service's last answer.
    std::string Write(Server::DatabaseService& service, const std::string& path, const JsonValue& value) {
        outlet.frames.clear();
        service.Receive(id, (value.IsNull() ? JsonValue::MakeObject({{"op", "remove"}, {"path", path}})
                                            : JsonValue::MakeObject({{"op", "set"}, {"path", path}, {"value", value}}))
                                .Dump());
        return outlet.frames.empty() ? std::string("no answer") : outlet.frames.back();
    }
};

/// A store of the test's own, on either kind: other tests on the fixture's store cut its kept changes short to put
/// servers behind.
struct OwnStore {
    explicit OwnStore(const std::string& name)
        : own(name),
          folder(std::filesystem::temp_directory_path() / ("ulvaro-" + name + "-" + NewDeviceId().substr(0, 12))) {
        std::filesystem::create_directories(folder);
        store = Server::OpenDatabase(own.address.empty() ? (folder / "server.db").string() : own.address);
        clock.Fix(kFixedTime);
        keeper.emplace(*store);
    }
    ~OwnStore() {
        keeper.reset();
        store.reset();
        std::filesystem::remove_all(folder);
    }
    OwnStore(const OwnStore&) = delete;
    OwnStore& operator=(const OwnStore&) = delete;

    OwnDatabase own;
    std::filesystem::path folder;
    std::unique_ptr<Server::Database> store;
    Server::Clock clock;
    std::optional<StoreKeeper> keeper;
};

}  // namespace

TEST(RealtimeDatabase, AServerThatReadsTheTreeFromTheStoreKnowsWhoMadeFilledAndAskedTheLobbysRoomsAndTheirGames) {
    OwnStore own("recall");
    ServicePlayer maker;
    ServicePlayer joiner;
    const std::string ok = R"({"ev":"ok"})";
    const std::string id = "R" + NewDeviceId().substr(0, 16);
    const std::string room = "lobby/rooms/" + id;
    const std::string game = "G" + NewDeviceId().substr(0, 12);
    {
        Server::DatabaseService first(own.clock, *own.keeper);
        maker.Open(first);
        joiner.Open(first);
        EXPECT_EQ(maker.Write(first, room,
                              JsonValue::MakeObject(
                                  {{"gI", ""}, {"lt", 2}, {"wP", JsonValue::MakeObject({{maker.uid, true}})}})),
                  ok);
        EXPECT_EQ(joiner.Write(first, room + "/wP/" + joiner.uid, true), ok);
        EXPECT_EQ(joiner.Write(first, room + "/wP", JsonValue::MakeObject({{maker.uid, false}, {joiner.uid, false}})),
                  ok);
        EXPECT_EQ(maker.Write(first, room + "/wP/" + maker.uid, true), ok);
        EXPECT_EQ(joiner.Write(first, room + "/wP/" + joiner.uid, JsonValue()), ok);
        first.Closed(maker.id);
        first.Closed(joiner.id);
    }
    // Another server, or this one started again, reads the tree, and the links write through it.
    Server::GameInvitations invitations;
    Server::DatabaseService next(own.clock, *own.keeper);
    own.store->Read([&](Server::Sql& sql) { Server::DatabaseService::LoadFrom(sql, next); });
    next.UseInvitations(&invitations);
    maker.Open(next);
    joiner.Open(next);
    // The maker's index of its room, and the declaration by the one who asked the members, as before.
    EXPECT_EQ(maker.Write(next, "lobby/roomInfo/r/" + id, JsonValue(1)), ok);
    EXPECT_EQ(joiner.Write(next, room + "/gI", game), ok);
    const Server::GameInvitations::Invitation* declared = invitations.Find(game);
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->maker, joiner.account);
    EXPECT_TRUE(declared->Invites(maker.account));

    // A server that reads the tree after the declaration has the game too, given its invitations after it read.
    Server::GameInvitations later;
    Server::DatabaseService third(own.clock, *own.keeper);
    own.store->Read([&](Server::Sql& sql) { Server::DatabaseService::LoadFrom(sql, third); });
    third.UseInvitations(&later);
    ASSERT_TRUE(later.Find(game));
    EXPECT_EQ(later.Find(game)->maker, joiner.account);
    EXPECT_TRUE(later.Find(game)->Invites(maker.account));
    EXPECT_FALSE(later.Find(game)->Invites("someone-else"));
    next.Closed(maker.id);
    next.Closed(joiner.id);
}

TEST(RealtimeDatabase, AServerThatReadsTheTreeFromTheStoreCountsTheLobbysEntriesAndRoomsThatEachAccountMade) {
    OwnStore own("makers");
    const Server::DatabaseSettings limits;
    ServicePlayer maker;
    ServicePlayer other;
    const std::string ok = R"({"ev":"ok"})";
    const auto room = [](const ServicePlayer& player) {
        return JsonValue::MakeObject({{"gI", ""}, {"lt", 2}, {"wP", JsonValue::MakeObject({{player.uid, true}})}});
    };
    const std::string tag = NewDeviceId().substr(0, 8);
    const auto entry = [&](std::size_t n) { return "lobby/e" + tag + "-" + std::to_string(n); };
    const auto roomPath = [&](std::size_t n) { return "lobby/rooms/R" + tag + "-" + std::to_string(n); };
    {
        Server::DatabaseService first(own.clock, *own.keeper);
        maker.Open(first);
        for (std::size_t n = 0; n < limits.maxLobbyEntriesPerAccount; ++n)
            ASSERT_EQ(maker.Write(first, entry(n), JsonValue::MakeObject({{"n", static_cast<std::int64_t>(n)}})), ok);
        for (std::size_t n = 0; n < limits.maxRoomsPerAccount; ++n)
            ASSERT_EQ(maker.Write(first, roomPath(n), room(maker)), ok);
        EXPECT_NE(maker.Write(first, entry(100), JsonValue(1)), ok);
        EXPECT_NE(maker.Write(first, roomPath(100), room(maker)), ok);
        // One of each taken away leaves room for one more.
        EXPECT_EQ(maker.Write(first, entry(0), JsonValue()), ok);
        EXPECT_EQ(maker.Write(first, roomPath(0), JsonValue()), ok);
        first.Closed(maker.id);
    }
    // Another server, or this one started again, counts what the account made before it started.
    Server::DatabaseService next(own.clock, *own.keeper);
    own.store->Read([&](Server::Sql& sql) { Server::DatabaseService::LoadFrom(sql, next); });
    maker.Open(next);
    other.Open(next);
    EXPECT_EQ(maker.Write(next, entry(101), JsonValue(1)), ok);
    EXPECT_NE(maker.Write(next, entry(102), JsonValue(1)), ok);
    EXPECT_EQ(maker.Write(next, roomPath(101), room(maker)), ok);
    EXPECT_NE(maker.Write(next, roomPath(102), room(maker)), ok);
    // Another account's count is its own.
    EXPECT_EQ(other.Write(next, entry(200), JsonValue(1)), ok);
    EXPECT_EQ(other.Write(next, roomPath(200), room(other)), ok);
    next.Closed(maker.id);
    next.Closed(other.id);
}

TEST(RealtimeDatabase, LetsTheLobbysRoomsBeWrittenOnlyByTheirWaitingPlayersAsTheRoomsDo) {
    const TestServer server;
    DbLink maker(server);
    DbLink joiner(server);
    DbLink outsider(server);
    const std::string id = "R" + NewDeviceId().substr(0, 16);
    const std::string room = "lobby/rooms/" + id;
    const std::string waiting = room + "/wP/";
    const std::string index = "lobby/roomInfo/r/" + id;
    const auto record = [&](const std::string& uid) {
        return JsonValue::MakeObject(
            {{"gI", ""}, {"s", 0}, {"lt", 2}, {"wP", JsonValue::MakeObject({{uid, true}})}, {"rI", 0}});
    };
    const auto flags = [](const std::vector<std::pair<std::string, bool>>& entries) {
        JsonValue map = JsonValue::MakeObject();
        for (const auto& [uid, flag] : entries)
            map.Set(uid, flag);
        return map;
    };
    const JsonValue removal;
    struct Step {
        const char* what;
        DbLink* link;
        std::string path;
        JsonValue value;
        bool allowed;
    };
    const std::vector<Step> steps = {
        {"a room that names another waiting player", &joiner, room, record(maker.uid), false},
        {"a room of its maker alone", &maker, room, record(maker.uid), true},
        {"a room made again over it", &maker, room, record(maker.uid), false},
        {"the whole lobby", &outsider, "lobby", JsonValue::MakeObject({{"x", 1}}), false},
        {"the index by an outsider", &outsider, index, JsonValue(5), false},
        {"the index by its maker", &maker, index, JsonValue(5), true},
        {"a member's flag by an outsider", &outsider, waiting + maker.uid, JsonValue(false), false},
        {"the game declared by an outsider", &outsider, room + "/gI", JsonValue("G0"), false},
        {"joining with something else than a flag", &joiner, waiting + joiner.uid, JsonValue("here"), false},
        {"joining", &joiner, waiting + joiner.uid, JsonValue(true), true},
        {"the index by a joiner", &joiner, index, JsonValue(6), false},
        {"joining a full room", &outsider, waiting + outsider.uid, JsonValue(true), false},
        {"every flag asked by an outsider", &outsider, room + "/wP", flags({{maker.uid, false}}), false},
        {"every flag asked, with one who is not there", &joiner, room + "/wP",
         flags({{maker.uid, false}, {outsider.uid, false}}), false},
        {"every flag asked, the maker left out", &joiner, room + "/wP", flags({{joiner.uid, false}}), false},
        {"every flag asked by a member", &joiner, room + "/wP", flags({{maker.uid, false}, {joiner.uid, false}}), true},
        {"another's flag set to true", &joiner, waiting + maker.uid, JsonValue(true), false},
        {"the silent maker removed by the joiner", &joiner, waiting + maker.uid, removal, false},
        {"the room removed by the joiner while its maker waits", &joiner, room, removal, false},
        {"its own flag answered", &maker, waiting + maker.uid, JsonValue(true), true},
        {"the limit changed", &joiner, room + "/lt", JsonValue(5), false},
        {"the expiry by a member", &maker, room + "/tE", JsonValue(std::int64_t{300'000}), true},
        {"the one who asked leaves for the game", &joiner, waiting + joiner.uid, removal, true},
        {"the game declared by a stranger after all", &outsider, room + "/gI", JsonValue("G0"), false},
        {"the game declared by the one who asked", &joiner, room + "/gI", JsonValue("G1"), true},
        {"the game declared again", &maker, room + "/gI", JsonValue("G2"), false},
        {"the room removed while one waits", &outsider, room, removal, false},
        {"deeper than a flag", &maker, waiting + maker.uid + "/x", JsonValue(true), false},
        {"all rooms at once", &maker, "lobby/rooms", JsonValue::MakeObject(), false},
        {"the last one leaves", &maker, waiting + maker.uid, removal, true},
        {"the empty room removed", &outsider, room, removal, true},
        {"the index of a room that is gone removed", &outsider, index, removal, true},
        {"the index of a room that is gone written", &outsider, index, JsonValue(1), false},
    };
    const int denied = Wire::Database::Code::kPermissionDenied;
    const auto rows = [&] { return outsider.ValueAt(room) + " " + outsider.ValueAt(index); };
    for (const Step& step : steps) {
        const std::string before = rows();
        const JsonValue answer = step.value.IsNull()
                                     ? step.link->Call(JsonValue::MakeObject({{"op", "remove"}, {"path", step.path}}))
                                     : step.link->Set(step.path, step.value);
        EXPECT_EQ(CodeOf(answer), step.allowed ? 0 : denied) << step.what;
        if (!step.allowed) {
            EXPECT_EQ(rows(), before) << step.what;
        }
    }
    EXPECT_TRUE(maker.Get(room).Find("value")->IsNull());

    // A removal on disconnect is a member's to register, as any other write.
    const std::string other = "lobby/rooms/R" + NewDeviceId().substr(0, 16);
    ASSERT_EQ(CodeOf(maker.Set(other, record(maker.uid))), 0);
    const auto onDisconnect = [&](DbLink& link) {
        return CodeOf(
            link.Call(JsonValue::MakeObject({{"op", "onDisconnect"}, {"action", "remove"}, {"path", other}})));
    };
    EXPECT_EQ(onDisconnect(outsider), denied);
    EXPECT_EQ(onDisconnect(maker), 0);
}

TEST(RealtimeDatabase, KeepsABoardEntryItsOwnersAlone) {
    const TestServer server;
    DbLink owner(server);
    DbLink vandal(server);
    const std::string board = "leaderboards/test-" + NewDeviceId().substr(0, 12) + "/weekly";
    const std::string entry = board + "/" + owner.uid;
    ASSERT_EQ(CodeOf(owner.Set(entry, JsonValue::MakeObject({{"score", 42}, {"name", "Owner"}}))), 0);
    const auto stored = [&] {
        std::string rows;
        OpenServerDatabase()->Read([&](Server::Sql& sql) {
            for (const Server::SqlRow& row :
                 sql.Query("SELECT path, value FROM realtime_node WHERE path >= ? AND path < ? ORDER BY path",
                           {board + "/", board + "0"}))
                rows += Server::AsText(row[0]) + "=" + Server::AsText(row[1]) + ";";
        });
        return rows;
    };
    const std::string before = stored();
    EXPECT_NE(before.find("/score=42"), std::string::npos) << before;

    // The vandal's own uid below the owner's entry, then its removal, which would take the score with it.
    const int denied = Wire::Database::Code::kPermissionDenied;
    const std::string planted = entry + "/score/" + vandal.uid;
    EXPECT_EQ(CodeOf(vandal.Set(planted, 1)), denied);
    EXPECT_EQ(CodeOf(vandal.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", planted}}))), denied);
    EXPECT_EQ(CodeOf(vandal.Set(entry + "/" + vandal.uid, JsonValue::MakeObject({{"score", 1}}))), denied);
    EXPECT_EQ(CodeOf(vandal.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", entry}}))), denied);
    EXPECT_EQ(CodeOf(vandal.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", board}}))), denied);
    EXPECT_EQ(
        CodeOf(vandal.Call(JsonValue::MakeObject({{"op", "onDisconnect"}, {"action", "remove"}, {"path", planted}}))),
        denied);
    EXPECT_EQ(owner.ValueAt(entry + "/score"), "42");
    EXPECT_EQ(stored(), before);

    // Its own entry beside the owner's is the vandal's to write, and the owner's to remove.
    EXPECT_EQ(CodeOf(vandal.Set(board + "/" + vandal.uid, JsonValue::MakeObject({{"score", 7}}))), 0);
    EXPECT_EQ(CodeOf(owner.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", entry}}))), 0);
    EXPECT_EQ(stored(), board + "/" + vandal.uid + "/score=7;");
}

namespace {

/// Holds each change until the test lets the store keep or refuse it; a refused one is rolled back in the store, as a
/// full disk does. What the store kept after the tree is read back at once.
class HeldKeeper : public StoreKeeper {
public:
    using StoreKeeper::StoreKeeper;
    void Keep(Server::DatabaseChange change, std::function<void(Server::DatabaseKept)> done) override {
        held.emplace_back(std::move(change), std::move(done));
    }
    /// Lets the oldest held change through, kept or not; where the store's other writers came first, the change is
    /// given again after the tree caught up, and let through in turn.
    void Let(bool keep) {
        for (bool again = true; again;) {
            ASSERT_FALSE(held.empty());
            auto [change, done] = std::move(held.front());
            held.erase(held.begin());
            Server::DatabaseKept kept;
            try {
                store.Transact([&](Server::Sql& sql) {
                    kept = Server::DatabaseService::KeepIf(sql, change);
                    if (!keep)
                        throw std::runtime_error("database or disk is full");
                });
            } catch (const std::runtime_error&) {
                kept = Server::DatabaseKept{};
            }
            again = kept.outcome == Server::DatabaseKept::Outcome::Behind;
            done(kept);
        }
    }
    std::vector<std::pair<Server::DatabaseChange, std::function<void(Server::DatabaseKept)>>> held;
};

}  // namespace

TEST(RealtimeDatabase, ShowsAWriteToNobodyBeforeTheStoreHasItAndNeverOneThatItRefused) {
    const std::unique_ptr<Server::Database> store = OpenTestDatabase();
    const std::string base = Scratch();
    Server::Clock clock;
    clock.Fix(kFixedTime);
    HeldKeeper keeper(*store);
    Server::DatabaseService service(clock, keeper);
    RecordingOutlet writerOutlet;
    RecordingOutlet watcherOutlet;
    const auto writer = service.Open(writerOutlet, "writer");
    const auto watcher = service.Open(watcherOutlet, "watcher");
    const auto send = [&](Server::DatabaseService::ConnectionId id, const JsonValue& message) {
        service.Receive(id, message.Dump());
    };
    const auto get = [&](std::int64_t n) { return JsonValue::MakeObject({{"op", "get"}, {"id", n}, {"path", base}}); };
    const auto rows = [&] {
        std::size_t count = 0;
        store->Read([&](Server::Sql& sql) {
            count = sql.Query("SELECT path FROM realtime_node WHERE path >= ? AND path < ?", {base + "/", base + "0"})
                        .size();
        });
        return count;
    };
    send(writer, JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}));
    send(watcher, JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", NewDeviceId()}}));
    send(watcher, JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", base}}));
    const std::size_t heard = watcherOutlet.frames.size();
    const std::size_t signedIn = writerOutlet.frames.size();

    // Refused by the store: no listener hears of it, no read serves it, no row holds it, and the writer is told.
    send(writer, JsonValue::MakeObject({{"op", "set"}, {"id", 1}, {"path", base + "/score"}, {"value", 9}}));
    // What the writer asks after its write waits for it; another link's read is answered from what the store holds.
    send(writer, get(2));
    send(watcher, get(3));
    EXPECT_EQ(writerOutlet.frames.size(), signedIn) << "nothing answered yet";
    EXPECT_EQ(watcherOutlet.frames.back(), R"({"ev":"value","id":3,"value":null})");
    keeper.Let(false);
    ASSERT_GE(writerOutlet.frames.size(), 2U);
    const std::size_t answered = writerOutlet.frames.size();
    EXPECT_NE(writerOutlet.frames[answered - 2].find(R"("message":"Not kept")"), std::string::npos);
    EXPECT_EQ(writerOutlet.frames[answered - 1], R"({"ev":"value","id":2,"value":null})");
    EXPECT_EQ(watcherOutlet.frames.size(), heard + 1) << "only the watcher's read";
    EXPECT_TRUE(service.ValueAt(Wire::Database::ReadPath(base)).IsNull());
    EXPECT_EQ(rows(), 0U);

    // Kept: the listener hears of it before the writer's answer, and a restart reads it back.
    send(writer, JsonValue::MakeObject({{"op", "set"}, {"id", 4}, {"path", base + "/score"}, {"value", 10}}));
    EXPECT_EQ(watcherOutlet.frames.size(), heard + 1);
    keeper.Let(true);
    EXPECT_EQ(watcherOutlet.frames.back(), R"({"ev":"value","lid":1,"value":{"score":10}})");
    EXPECT_EQ(writerOutlet.frames.back(), R"({"ev":"ok","id":4})");
    EXPECT_EQ(rows(), 1U);
    Server::DatabaseService restarted(clock, keeper);
    store->Read([&](Server::Sql& sql) { Server::DatabaseService::LoadFrom(sql, restarted); });
    EXPECT_EQ(restarted.ValueAt(Wire::Database::ReadPath(base)).Dump(), R"({"score":10})");
    service.Closed(writer);
    service.Closed(watcher);
}

TEST(RealtimeDatabase, EveryListenerOfAQueryHearsEachChangeToItsAnswerWhereverTheChangeFalls) {
    const TestServer server;
    DbLink writer(server);
    const std::string base = Scratch();
    JsonValue children = JsonValue::MakeObject();
    for (int i = 0; i < 20; ++i)
        children.Set(Engine::Format("c{:02}", i), JsonValue::MakeObject({{"n", i % 10}}));
    ASSERT_EQ(CodeOf(writer.Set(base, children)), 0);

    const auto child = [](const JsonValue& more) {
        JsonValue query = JsonValue::MakeObject({{"orderBy", "child"}, {"child", "n"}});
        for (const auto& [key, value] : more.AsObject())
            query.Set(key, value);
        return query;
    };
    const JsonValue queries[] = {
        child(JsonValue::MakeObject({{"limitToFirst", 3}})),
        child(JsonValue::MakeObject({{"limitToLast", 3}})),
        child(JsonValue::MakeObject({{"equalTo", 7}})),
        child(JsonValue::MakeObject({{"startAt", 4}, {"endAt", 6}, {"limitToFirst", 2}})),
        JsonValue::MakeObject({{"orderBy", "key"}, {"startAt", "c05"}, {"limitToFirst", 2}}),
        JsonValue::MakeObject({{"orderBy", "value"}, {"limitToLast", 2}}),
    };
    // Each query twice, on two links, so that the ones that share a question are told apart too.
    std::vector<std::unique_ptr<DbLink>> listeners;
    std::vector<JsonValue> heard;
    for (int copy = 0; copy < 2; ++copy) {
        for (const JsonValue& query : queries) {
            auto& link = listeners.emplace_back(std::make_unique<DbLink>(server));
            EXPECT_EQ(CodeOf(link->Call(
                          JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", base}, {"query", query}}))),
                      0);
            heard.emplace_back();
        }
    }
    const auto listen = [&] {
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            DbLink& link = *listeners[i];
            link.Get("lobby/nothing-" + std::to_string(i));
            for (const JsonValue& message : link.before) {
                if (KindOf(message) == "value")
                    heard[i] = *message.Find("children");
            }
        }
    };
    listen();

    struct Step {
        std::string path;
        JsonValue value;
    };
    const Step steps[] = {
        {base + "/c19/n", 9},                                // beyond every window
        {base + "/c18/n", -1},                               // into the first window from far
        {base + "/c00/n", 20},                               // from the first window to the last
        {base + "/c07/n", 5},                                // out of equalTo 7, into 4..6
        {base + "/c17", JsonValue()},                        // an equalTo 7 removed
        {base + "/c30", JsonValue::MakeObject({{"n", 7}})},  // a new child
        {base + "/c05/x", 1},                                // below a child in a key window, order unchanged
        {base + "/c12/n", 3},                                // a change outside every answer
        {base + "/c13", 4},                                  // a child that becomes a plain value
    };
    for (const Step& step : steps) {
        ASSERT_EQ(
            CodeOf(step.value.IsNull() ? writer.Call(JsonValue::MakeObject({{"op", "remove"}, {"path", step.path}}))
                                       : writer.Set(step.path, step.value)),
            0)
            << step.path;
        listen();
        for (std::size_t i = 0; i < listeners.size(); ++i) {
            const JsonValue now = writer.Query(base, queries[i % std::size(queries)]);
            EXPECT_EQ(heard[i].Dump(), now.Find("children")->Dump())
                << "after " << step.path << " the listener of " << queries[i % std::size(queries)].Dump();
        }
    }
}

TEST(RealtimeDatabase, AnAccountKeepsOnlyItsShareOfLinksListenersAndTheTree) {
    const TestServer server;
    DbLink me(server);
    // Its own tree, a board entry and the open lobby are bounded in bytes; rooms and lobby entries in number.
    const std::string big(70'000, 'x');
    const int tooMany = Wire::Database::Code::kTooMany;
    EXPECT_EQ(CodeOf(me.Set("players/" + me.uid + "/a", std::string(30'000, 'x'))), 0);
    EXPECT_EQ(CodeOf(me.Set("players/" + me.uid + "/b", std::string(30'000, 'x'))), 0);
    EXPECT_EQ(CodeOf(me.Set("players/" + me.uid + "/c", std::string(10'000, 'x'))), tooMany);
    EXPECT_EQ(CodeOf(me.Set("players/" + me.uid + "/a", std::string(20'000, 'x'))), 0);
    const std::string board = "leaderboards/test-" + NewDeviceId().substr(0, 12) + "/" + me.uid;
    EXPECT_EQ(CodeOf(me.Set(board, JsonValue::MakeObject({{"score", 5}}))), 0);
    EXPECT_EQ(CodeOf(me.Set(board, JsonValue::MakeObject({{"score", std::string(2000, '9')}}))), tooMany);
    const std::string lobby = Scratch();
    EXPECT_EQ(CodeOf(me.Set(lobby + "/a", std::string(60'000, 'x'))), 0);
    EXPECT_EQ(CodeOf(me.Set(lobby + "/b", std::string(10'000, 'x'))), tooMany);
    for (int i = 1; i < 16; ++i)
        EXPECT_EQ(CodeOf(me.Set(lobby + std::to_string(i), 1)), 0) << i;
    EXPECT_EQ(CodeOf(me.Set(lobby + "16", 1)), tooMany);
    // What the quota refused is not in the tree.
    EXPECT_EQ(me.ValueAt(lobby + "16"), "null");

    // Listeners: more than one link could hold, fewer than one account may.
    int accepted = 0;
    for (int lid = 1; lid <= 201; ++lid) {
        if (CodeOf(me.Call(JsonValue::MakeObject({{"op", "listen"}, {"lid", lid}, {"path", lobby}}))) == 0)
            ++accepted;
    }
    EXPECT_EQ(accepted, 200);

    // Links: each service takes eight of one account's at once.
    const std::string token = server.NewPlayer();
    for (const std::string_view path : {Wire::Database::kPath, std::string_view("/realtime/v1")}) {
        std::vector<std::unique_ptr<RoomClient>> links;
        links.reserve(9);
        for (int i = 0; i < 9; ++i)
            links.push_back(std::make_unique<RoomClient>(server.Port(), token, std::string(path)));
        int open = 0;
        for (auto& link : links) {
            link->Send(JsonValue::MakeObject({{"op", "nothing"}, {"id", 1}}));
            open += link->Next().has_value() ? 1 : 0;
        }
        EXPECT_EQ(open, 8) << path;
    }
}

namespace {

/// One of several servers on one store, as the tests drive it: a service and its signed-in links, none of which hears
/// of the others' changes until told.
struct Node {
    Node(Server::Database& store, const Server::Clock& clock) : keeper(store), service(clock, keeper) {
        store.Read([&](Server::Sql& sql) { Server::DatabaseService::LoadFrom(sql, service); });
    }
    /// A new signed-in link, with the uid that it signed in as.
    std::pair<Server::DatabaseService::ConnectionId, std::string> Link() {
        outlets.push_back(std::make_unique<RecordingOutlet>());
        const auto id = service.Open(*outlets.back(), "player-" + NewDeviceId().substr(0, 8));
        const std::string key = NewDeviceId();
        Send(id, JsonValue::MakeObject({{"op", "signInAnonymously"}, {"deviceKey", key}}));
        return {id, Server::DatabaseService::UidOf(key)};
    }
    void Send(Server::DatabaseService::ConnectionId id, const JsonValue& message) {
        service.Receive(id, message.Dump());
    }
    /// The last frame that the link's outlet was sent.
    const std::string& Last(std::size_t link) const { return outlets.at(link)->frames.back(); }
    std::string At(const std::string& path) const { return service.ValueAt(Wire::Database::ReadPath(path)).Dump(); }

    StoreKeeper keeper;
    Server::DatabaseService service;
    std::vector<std::unique_ptr<RecordingOutlet>> outlets;
};

JsonValue SetAt(const std::string& path, JsonValue value, std::int64_t id) {
    return JsonValue::MakeObject({{"op", "set"}, {"id", id}, {"path", path}, {"value", std::move(value)}});
}

}  // namespace

TEST(RealtimeDatabase, ServersOnOneStoreCheckEachWriteAgainstTheOthersAndServeOneTree) {
    const std::unique_ptr<Server::Database> store = OpenTestDatabase();
    Server::Clock clock;
    clock.Fix(kFixedTime);
    Node a(*store, clock);
    Node b(*store, clock);
    const auto [writer, writerUid] = a.Link();
    const auto [watcher, watcherUid] = b.Link();
    const std::string base = Scratch();
    b.Send(watcher, JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", base}}));

    // A change through one server reaches the other's listeners once the other hears its number.
    a.Send(writer, SetAt(base + "/a", 1, 1));
    EXPECT_EQ(a.Last(0), R"({"ev":"ok","id":1})");
    EXPECT_EQ(b.At(base), "null") << "not heard of yet";
    b.service.Heard(a.service.Version());
    EXPECT_EQ(b.Last(0), R"({"ev":"value","lid":1,"value":{"a":1}})");

    // A write through a server whose tree is behind is kept only after its tree took what came first.
    b.Send(watcher, SetAt(base + "/b", 2, 2));
    a.Send(writer, SetAt(base + "/c", 3, 3));
    EXPECT_EQ(a.Last(0), R"({"ev":"ok","id":3})");
    EXPECT_EQ(a.At(base), R"({"a":1,"b":2,"c":3})");
    b.service.Look();
    EXPECT_EQ(b.At(base), a.At(base));
    EXPECT_EQ(b.Last(0), R"({"ev":"value","lid":1,"value":{"a":1,"b":2,"c":3}})");
    std::string rows;
    store->Read([&](Server::Sql& sql) {
        for (const Server::SqlRow& row : sql.Query("SELECT path, value FROM realtime_node WHERE path >= ? AND path < ?"
                                                   " ORDER BY path",
                                                   {base + "/", base + "0"}))
            rows += Server::AsText(row[0]).substr(base.size()) + "=" + Server::AsText(row[1]) + " ";
    });
    EXPECT_EQ(rows, "/a=1 /b=2 /c=3 ");

    // The rules see what the other server kept: a maker whose server has not heard that someone joined its room
    // cannot remove the room from under them.
    const std::string room = "lobby/rooms/R" + NewDeviceId().substr(0, 16);
    const JsonValue record = JsonValue::MakeObject(
        {{"gI", ""}, {"s", 0}, {"lt", 2}, {"wP", JsonValue::MakeObject({{writerUid, true}})}, {"rI", 0}});
    a.Send(writer, SetAt(room, record, 4));
    EXPECT_EQ(a.Last(0), R"({"ev":"ok","id":4})");
    b.service.Heard(a.service.Version());
    b.Send(watcher, SetAt(room + "/wP/" + watcherUid, true, 5));
    EXPECT_EQ(b.Last(0), R"({"ev":"ok","id":5})");
    a.Send(writer, JsonValue::MakeObject({{"op", "remove"}, {"id", 6}, {"path", room}}));
    EXPECT_NE(a.Last(0).find(R"("code":)" + std::to_string(Wire::Database::Code::kPermissionDenied)), std::string::npos)
        << a.Last(0);
    EXPECT_EQ(a.At(room + "/wP"), b.At(room + "/wP"));
    EXPECT_NE(a.At(room + "/wP").find(watcherUid), std::string::npos);

    // A server further behind than the changes that the store keeps reads the whole tree.
    store->Transact([&](Server::Sql& sql) {
        sql.Execute("DELETE FROM realtime_change WHERE change_number <= ?", {a.service.Version()});
    });
    Node late(*store, clock);
    a.Send(writer, SetAt(base + "/a", 4, 7));
    store->Transact([&](Server::Sql& sql) {
        sql.Execute("DELETE FROM realtime_change WHERE change_number <= ?", {a.service.Version()});
    });
    late.service.Look();
    // On a shared PostgreSQL store, other tests' servers may have written since the first server's last write.
    if (store->Kind() == "PostgreSQL")
        EXPECT_GE(late.service.Version(), a.service.Version());
    else
        EXPECT_EQ(late.service.Version(), a.service.Version());
    EXPECT_EQ(late.At(base), R"({"a":4,"b":2,"c":3})");

    // The room goes with its maker's and its member's links alike, as on one server.
    b.Send(watcher, JsonValue::MakeObject({{"op", "remove"}, {"id", 8}, {"path", room + "/wP/" + watcherUid}}));
    EXPECT_EQ(b.Last(0), R"({"ev":"ok","id":8})");
    a.Send(writer, JsonValue::MakeObject({{"op", "remove"}, {"id", 9}, {"path", room}}));
    EXPECT_EQ(a.Last(0), R"({"ev":"ok","id":9})") << a.At(room);
    a.service.Closed(writer);
    b.service.Closed(watcher);
}

TEST(RealtimeDatabase, AWriteBehindAnotherServersChangesIsKeptAtOnceWhereTheyBearOnNothingItWasJudgedBy) {
    // A store of its own, which no other test's servers write meanwhile: what the two servers are behind is each
    // other's alone.
    OwnStore own("write_behind");
    Node a(*own.store, own.clock);
    Node b(*own.store, own.clock);
    const auto [writer, writerUid] = a.Link();
    const auto [other, otherUid] = b.Link();
    const std::string shared = Scratch();
    b.Send(other, JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", shared}}));
    a.Send(writer, SetAt(shared + "/a", 1, 1));
    ASSERT_EQ(a.Last(0), R"({"ev":"ok","id":1})");

    // b has not heard of a's change, which is elsewhere in the tree: b's write is kept at its first turn, and b's tree
    // takes a's change first, which b's listener hears before the write's answer.
    const std::size_t heard = b.outlets[0]->frames.size();
    b.Send(other, SetAt("players/" + otherUid + "/b", 2, 2));
    EXPECT_EQ(b.keeper.turnedBack, 0);
    ASSERT_EQ(b.outlets[0]->frames.size(), heard + 2);
    EXPECT_EQ(b.outlets[0]->frames[heard], R"({"ev":"value","lid":1,"value":{"a":1}})");
    EXPECT_EQ(b.Last(0), R"({"ev":"ok","id":2})");
    EXPECT_EQ(b.At(shared), R"({"a":1})");

    // A write to the entry that b has just changed is judged again against that change, and kept beside it.
    b.Send(other, SetAt(shared + "/b", 3, 3));
    ASSERT_EQ(b.Last(0), R"({"ev":"ok","id":3})");
    const int turnedBack = a.keeper.turnedBack;
    a.Send(writer, SetAt(shared + "/c", 4, 4));
    EXPECT_GE(a.keeper.turnedBack, turnedBack + 1);
    EXPECT_EQ(a.Last(0), R"({"ev":"ok","id":4})");
    EXPECT_EQ(a.At(shared), R"({"a":1,"b":3,"c":4})");
    b.service.Look();
    EXPECT_EQ(b.At(shared), a.At(shared));
    a.service.Closed(writer);
    b.service.Closed(other);
}

TEST(RealtimeDatabase, AnotherAccountsChangeBearsOnAWriteOnlyWhereTheRulesOrQuotasThatItMeetsReadIt) {
    const std::string u(28, 'a');
    const std::string v(28, 'b');
    struct Case {
        std::string write;
        std::string first;
        bool removes;
        bool bears;
    };
    const Case cases[] = {
        {"players/" + u + "/save", "players/" + v + "/save", false, false},
        {"players/" + u + "/save", "players", true, true},
        {"leaderboards/weekly/" + u, "leaderboards/weekly/" + v, false, false},
        {"leaderboards/weekly/" + u, "leaderboards/weekly", true, true},
        // A room's members, limit and facts are what its writes are judged by; another room is not.
        {"lobby/rooms/R/wP/" + u, "lobby/rooms/R/wP/" + v, false, true},
        {"lobby/rooms/R/wP/" + u, "lobby/rooms/S/wP/" + v, false, false},
        {"lobby/roomInfo/k/R", "lobby/rooms/R/wP/" + v, true, true},
        {"lobby/roomInfo/k/R", "lobby/roomInfo/k/S", false, false},
        // A new room counts the rooms that its maker made and that stand: a removal may take one of them.
        {"lobby/rooms/R", "lobby/rooms/S", false, false},
        {"lobby/rooms/R", "lobby/rooms/S/wP/" + v, true, true},
        {"lobby/e1/x", "lobby/e1/y", false, true},
        {"lobby/e1/x", "lobby/e2/y", false, false},
        {"lobby/e1/x", "lobby/e2", true, true},
        {"lobby/e1/x", "lobby/rooms/S", true, false},
        {"players/" + u + "/save", "", false, true},
    };
    const auto change = [](const std::string& path, const std::string& uid, bool removes) {
        return Server::DatabaseChange{.path = path.empty() ? Wire::Database::Path{} : Wire::Database::ReadPath(path),
                                      .value = removes ? JsonValue() : JsonValue(1),
                                      .uid = uid,
                                      .player = "p",
                                      .after = 0};
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Server::DatabaseService::Bears(change(c.first, v, c.removes), change(c.write, u, false)), c.bears)
            << c.write << " after " << c.first;
    }
    // An account's own change bears on each of its writes: its quotas count all that it wrote.
    EXPECT_TRUE(Server::DatabaseService::Bears(change("lobby/e2/y", u, false), change("lobby/e1/x", u, false)));
}

namespace {

/// A server of the test's own on the fixture's PostgreSQL store, with the options given, killed when it goes.
class OwnNode {
public:
    OwnNode(const std::filesystem::path& fixture, const std::vector<std::string>& options)
        : folder(fixture / ("node-" + std::to_string(getpid()) + "-" + NewDeviceId().substr(0, 6))) {
        std::filesystem::create_directories(folder / "data");
        std::vector<std::string> arguments = ServerProcess::NodeCommand(fixture, folder);
        arguments.insert(arguments.end(), options.begin(), options.end());
        command = arguments;
        pid = ServerProcess::Start(std::move(arguments), folder / "log", folder / "port");
        port = static_cast<unsigned short>(std::stoi(ServerProcess::FirstLine(folder / "port")));
    }
    ~OwnNode() {
        Kill();
        std::filesystem::remove_all(folder);
    }
    void Kill() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    /// Kills the server whatever it was doing and starts it again, as the same server on the same store.
    void KillAndStart() {
        Kill();
        std::filesystem::remove(folder / "port");
        pid = ServerProcess::Start(command, folder / "log", folder / "port");
        port = static_cast<unsigned short>(std::stoi(ServerProcess::FirstLine(folder / "port")));
    }
    OwnNode(const OwnNode&) = delete;
    OwnNode& operator=(const OwnNode&) = delete;

    std::filesystem::path folder;
    std::vector<std::string> command;
    pid_t pid = -1;
    unsigned short port = 0;
};

/// Sets on a link of the node a write to run on its end, and a value that the write removes; gives the path.
std::string LeavePresence(DbLink& link) {
    std::string path = Scratch() + "/present";
    EXPECT_EQ(CodeOf(link.Set(path, true)), 0);
    EXPECT_EQ(CodeOf(link.Call(JsonValue::MakeObject({{"op", "onDisconnect"}, {"action", "remove"}, {"path", path}}))),
              0);
    EXPECT_EQ(CodeOf(link.Call(JsonValue::MakeObject(
                  {{"op", "onDisconnect"}, {"action", "set"}, {"path", path + "Since"}, {"value", "gone"}}))),
              0);
    return path;
}

/// Reads the path through the link until it holds `expected`, for up to `patience`.
std::string AwaitValue(DbLink& link, const std::string& path, const std::string& expected,
                       std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    std::string seen = link.ValueAt(path);
    while (seen != expected && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        seen = link.ValueAt(path);
    }
    return seen;
}

/// A listener through the first server hears each write through the second, in order, and the two serve what the
/// store holds when each writes under the other's; how soon it is heard is measured and told, not held to.
void HearAcross(const TestServer& server, unsigned short first, unsigned short second, const std::string& feed,
                int writes) {
    DbLink onFirst(server, NewDeviceId(), first);
    DbLink onSecond(server, NewDeviceId(), second);
    const std::string base = Scratch();
    ASSERT_EQ(CodeOf(onFirst.Call(JsonValue::MakeObject({{"op", "listen"}, {"lid", 1}, {"path", base + "/n"}}))), 0);
    ASSERT_TRUE(onFirst.link.Next().has_value()) << "the listener's first answer";

    std::vector<double> delays;
    for (int i = 1; i <= writes; ++i) {
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(CodeOf(onSecond.Set(base + "/n", i)), 0);
        const std::optional<JsonValue> heard = onFirst.link.Next(std::chrono::seconds(5));
        ASSERT_TRUE(heard.has_value()) << "write " << i << " was not heard";
        delays.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
        EXPECT_EQ(heard->Dump(), R"({"ev":"value","lid":1,"value":)" + std::to_string(i) + "}");
    }
    std::ranges::sort(delays);
    std::cout << "A write through one server heard on the other through " << feed << ": median "
              << delays[delays.size() / 2] << " ms, slowest " << delays.back() << " ms over " << writes << " writes\n";

    // A child written through one and its parent then written whole through the other: both serve what the store
    // holds, and a sibling written through each is kept beside the other's.
    ASSERT_EQ(CodeOf(onSecond.Set(base + "/kids/b", 1)), 0);
    ASSERT_EQ(CodeOf(onFirst.Set(base + "/kids/a", 2)), 0);
    EXPECT_EQ(onFirst.ValueAt(base + "/kids"), R"({"a":2,"b":1})");
    ASSERT_EQ(CodeOf(onFirst.Set(base + "/kids", JsonValue::MakeObject({{"c", 3}}))), 0);
    // The second may hear of it only at its next look. The first is asked each time too: a test's link answers no
    // ping between its calls, and a server cuts a link that is silent for longer than a second.
    std::string secondSees;
    std::string firstSees;
    for (int tries = 0; tries < 100 && secondSees != R"({"c":3})"; ++tries) {
        secondSees = onSecond.ValueAt(base + "/kids");
        firstSees = onFirst.ValueAt(base + "/kids");
        if (secondSees != R"({"c":3})")
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(secondSees, R"({"c":3})");
    EXPECT_EQ(firstSees, R"({"c":3})");
    std::string rows;
    OpenServerDatabase()->Read([&](Server::Sql& sql) {
        for (const Server::SqlRow& row : sql.Query("SELECT path FROM realtime_node WHERE path >= ? AND path < ?"
                                                   " ORDER BY path",
                                                   {base + "/kids/", base + "/kids0"}))
            rows += Server::AsText(row[0]).substr(base.size()) + " ";
    });
    EXPECT_EQ(rows, "/kids/c ");
}

}  // namespace

TEST(RealtimeDatabase, ServersOnOneStoreHearEachOthersWritesInOrderAndServeOneTree) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (!std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "one SQLite store has one server";
    const TestServer server;
    const OwnNode second(fixture, {});
    // Without Redis they hear nothing of each other, and find the changes at their next look at the store.
    HearAcross(server, server.Port(), second.port, "the store's looks", 3);
}

TEST(RealtimeDatabase, NodesThatShareRedisHearEachOthersWritesInOrderAndServeOneTree) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (!std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "nodes share a PostgreSQL store";
    // A Redis of the test's own, which no other nodes share.
    const RedisProcess redis;
    const std::string address = redis.Address();
    const TestServer server;
    const OwnNode first(fixture, {"--redis", address});
    const OwnNode second(fixture, {"--redis", address});
    HearAcross(server, first.port, second.port, "Redis", 30);
}

TEST(RealtimeDatabase, AServerKilledWithLinksOpenRunsTheirEndsWritesAtItsNextStart) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (!std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "the fixture's SQLite store is its own server's";
    const TestServer server;
    OwnNode node(fixture, {});
    DbLink link(server, NewDeviceId(), node.port);
    const std::string path = LeavePresence(link);
    // One that was set and then cancelled stays undone.
    EXPECT_EQ(CodeOf(link.Set(path + "Kept", 1)), 0);
    EXPECT_EQ(CodeOf(link.Call(
                  JsonValue::MakeObject({{"op", "onDisconnect"}, {"action", "remove"}, {"path", path + "Kept"}}))),
              0);
    EXPECT_EQ(CodeOf(link.Call(JsonValue::MakeObject({{"op", "cancelOnDisconnect"}, {"path", path + "Kept"}}))), 0);
    node.KillAndStart();
    DbLink watcher(server);
    // The writes run in their order: the last one's value says that both ran.
    EXPECT_EQ(AwaitValue(watcher, path + "Since", R"("gone")", std::chrono::seconds(3)), R"("gone")");
    EXPECT_EQ(watcher.ValueAt(path), "null");
    EXPECT_EQ(watcher.ValueAt(path + "Kept"), "1");
}

TEST(RealtimeDatabase, ASurvivingNodeRunsTheEndsWritesOfTheLinksOfANodeThatDied) {
    const std::filesystem::path fixture = std::getenv("ULVARO_TEST_SERVER");
    if (!std::filesystem::exists(fixture / "database"))
        GTEST_SKIP() << "nodes share a PostgreSQL store";
    // A Redis of the test's own, which no other nodes share.
    const RedisProcess redis;
    const std::string address = redis.Address();
    const TestServer server;
    OwnNode dying(fixture, {"--redis", address});
    const OwnNode survivor(fixture, {"--redis", address});
    DbLink link(server, NewDeviceId(), dying.port);
    const std::string path = LeavePresence(link);
    DbLink watcher(server, NewDeviceId(), survivor.port);
    EXPECT_EQ(AwaitValue(watcher, path, "true", std::chrono::seconds(3)), "true") << "heard through the feed";
    // Known only once its heartbeat lapses.
    dying.Kill();
    EXPECT_EQ(AwaitValue(watcher, path + "Since", R"("gone")", std::chrono::seconds(15)), R"("gone")");
    EXPECT_EQ(watcher.ValueAt(path), "null");
}
