#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "RedisProcess.h"
#include "engine/storage/JsonValue.h"
#include "server/nodes/NodeRooms.h"
#include "server/nodes/Redis.h"
#include "server/realtime/RoomService.h"

using Engine::JsonValue;
using Server::RoomService;
using namespace std::chrono_literals;

namespace {

/// One player's link, as its node's socket would hold it; read from the test's thread.
struct PlayerLink : Server::RoomOutlet {
    void Send(std::shared_ptr<const std::string> frame) override {
        const std::scoped_lock lock(mutex);
        frames.push_back(JsonValue::Parse(*frame));
    }
    void Cut(std::string_view) override {
        const std::scoped_lock lock(mutex);
        cut = true;
    }
    bool Heard(const std::string& ev) {
        const std::scoped_lock lock(mutex);
        for (const JsonValue& frame : frames) {
            if (const JsonValue* name = frame.Find("ev"); name && name->AsText() == ev)
                return true;
        }
        return false;
    }
    bool WasCut() {
        const std::scoped_lock lock(mutex);
        return cut;
    }

    std::mutex mutex;
    std::vector<JsonValue> frames;
    bool cut = false;
    RoomService::ConnectionId id = 0;
};

/// A node of one process's test: its network thread, Redis client, rooms and relay.
struct RoomNode {
    RoomNode(const std::string& address, const std::string& name, const std::string& prefix)
        : redis(network.Executor(),
                Server::RedisSettings{.address = address, .timeout = 1000ms, .firstRetry = 20ms, .lastRetry = 50ms}),
          relay(network.Executor(), redis, rooms, name, "run-" + name,
                Server::NodeRoomsSettings{.prefix = prefix, .answerWait = 10s}) {
        On([&] {
            rooms.RelayThrough(&relay);
            relay.Start();
        });
    }
    ~RoomNode() { network.Stop(); }

    template <class Work>
    void On(Work work) {
        std::promise<void> done;
        boost::asio::post(network.Executor(), [&] {
            work();
            done.set_value();
        });
        done.get_future().wait();
    }
    void Open(PlayerLink& link, const std::string& player) {
        On([&] {
            link.id = rooms.Open(link, player);
            rooms.Receive(link.id,
                          R"({"op":"connect","appId":"ulvaro-duels","appVersion":"1.0","region":"eu","build":"b"})",
                          std::chrono::steady_clock::now());
        });
    }
    void Receive(PlayerLink& link, const std::string& frame) {
        On([&] { rooms.Receive(link.id, frame, std::chrono::steady_clock::now()); });
    }

    NetworkThread network;
    RoomService rooms;
    Server::Redis redis;
    Server::NodeRooms relay;
};

const std::string kSearch =
    R"({"op":"joinRandomOrCreate","lobby":{"name":"duelGames","type":"sql"},"filter":"C0 < 10",)"
    R"("create":{"maxPlayers":3,"publishUserId":true,"props":{"C0":5},"lobbyProps":["C0"]}})";

}  // namespace

TEST(NodeRooms, AMemberOnAnotherNodeJoinsAndIsHeardAndARestartOfRedisEndsItsLink) {
    RedisProcess own;
    const std::string prefix = FreshPrefix();
    RoomNode a(own.Address(), "a", prefix);
    RoomNode b(own.Address(), "b", prefix);
    PlayerLink maker;
    PlayerLink joiner;
    a.Open(maker, "p1");
    b.Open(joiner, "p2");
    a.Receive(maker, kSearch);
    ASSERT_TRUE(Eventually([&] { return maker.Heard("joinedRoom"); }));
    b.Receive(joiner, kSearch);
    ASSERT_TRUE(Eventually([&] { return joiner.Heard("joinedRoom") && maker.Heard("playerEntered"); }));
    EXPECT_FALSE(joiner.Heard("createdRoom")) << "the search made a room of its own";
    b.Receive(joiner, R"({"op":"raiseEvent","code":7,"content":"hi"})");
    ASSERT_TRUE(Eventually([&] { return maker.Heard("event"); }));
    b.On([&] {
        EXPECT_EQ(b.rooms.Rooms(), 0U);
        EXPECT_EQ(b.relay.LinksInRoomsElsewhere(), 1U);
    });

    // Redis forgets everything, and what was published meanwhile is lost: the relayed link ends, as a dropped one
    // would, and the room that is still open goes on the list again.
    own.Restart();
    EXPECT_TRUE(Eventually([&] { return joiner.WasCut(); }));
    b.On([&] { b.rooms.Closed(joiner.id); });
    EXPECT_TRUE(Eventually([&] { return maker.Heard("playerLeft"); }));
    Server::Redis reader(a.network.Executor(), Server::RedisSettings{.address = own.Address()});
    const std::string list = prefix + "open:1:b:duelGames";
    std::string room;
    a.On([&] { room = a.rooms.OpenRooms().at(0).name; });
    EXPECT_TRUE(Eventually([&] {
        const Server::RedisReply entries = reader.Call({"ZRANGE", list, "0", "-1"});
        return entries.items.size() == 1 && entries.items[0].text == "a|run-a|" + room;
    }));
    // An older room of a node that listens no more, which its end has not taken off the list yet, is passed over at
    // once, without waiting for an answer.
    reader.Call({"ZADD", list, "1", "ghost|r|Gone"});
    reader.Call({"SET", prefix + "room:ghost|r|Gone", R"({"props":{"C0":1},"lobbyProps":["C0"],"maker":"x"})"});
    PlayerLink late;
    b.Open(late, "p3");
    b.Receive(late, kSearch);
    EXPECT_TRUE(Eventually([&] { return late.Heard("joinedRoom"); }, 3s));
    EXPECT_FALSE(late.Heard("createdRoom"));
}
