/*
 * Runs nodes of the server inside one test process, each with its own network thread, Redis
 * client, rooms and relay, which meet only through a Redis server and a shared key prefix. Frames
 * go in through RoomNode::Receive; what comes back lands in a PlayerLink, and the results of duels
 * in Reports, both locked because the nodes' threads write while the test reads. Rooms and relay
 * are touched on their node's thread, by way of RoomNode::On. No heartbeats run here, so a test
 * that needs a node's end told calls NodeEnded or NodeSeen itself.
 */
#include <gtest/gtest.h>

#include <boost/asio/post.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RedisProcess.h"
#include "engine/storage/JsonValue.h"
#include "server/nodes/NodeRooms.h"
#include "server/nodes/Redis.h"
#include "server/realtime/DuelResults.h"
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
    // Looks through the whole history, so a frame heard once counts from then on; frames without
    // an "ev" are passed over.
    bool Heard(const std::string& ev) {
        const std::scoped_lock lock(mutex);
        for (const JsonValue& frame : frames) {
            if (const JsonValue* name = frame.Find("ev"); name && name->AsText() == ev)
                return true;
        }
        return false;
    }
    /// The events heard, by their content.
    std::vector<std::string> Events() {
        const std::scoped_lock lock(mutex);
        std::vector<std::string> events;
        for (const JsonValue& frame : frames) {
            if (const JsonValue* name = frame.Find("ev"); name && name->AsText() == "event")
                events.push_back(frame.Find("content")->Dump());
        }
        return events;
    }
    bool WasCut() {
        const std::scoped_lock lock(mutex);
        return cut;
    }
    // The id comes from the server's "connected" frame, so the result is empty until that frame
    // has been heard.
    std::string UserId() {
        const std::scoped_lock lock(mutex);
        for (const JsonValue& frame : frames) {
            if (const JsonValue* name = frame.Find("ev"); name && name->AsText() == "connected")
                return frame.Find("userId")->AsText();
        }
        return "";
    }

    std::mutex mutex;
    std::vector<JsonValue> frames;
    bool cut = false;
    RoomService::ConnectionId id = 0;
};

/// A node of one process's test: its network thread, Redis client, rooms and relay.
struct RoomNode {
    // An empty `run` becomes "run-" and the name, so node "a" runs as "run-a", the form that the
    // tests expect in list entries and pass to NodeEnded.
    RoomNode(const std::string& address, const std::string& name, const std::string& prefix,
             Server::DuelResults* results = nullptr, const std::string& run = "")
        : rooms(Server::RoomSettings{}, results),
          redis(network.Executor(),
                Server::RedisSettings{.address = address, .timeout = 1000ms, .firstRetry = 20ms, .lastRetry = 50ms}),
          relay(network.Executor(), redis, rooms, name, run.empty() ? "run-" + name : run,
                Server::NodeRoomsSettings{.prefix = prefix, .answerWait = 10s}) {
        // The rooms get their relay before it starts, on the thread that will use both.
        On([&] {
            rooms.RelayThrough(&relay);
            relay.Start();
        });
    }
    // The thread stops first, so that none of its work runs while relay, client and rooms are
    // being destroyed.
    ~RoomNode() { network.Stop(); }

    // Runs `work` on the node's thread and waits for it, which is why it may capture the caller's
    // locals by reference. Called from that thread itself, it would wait for ever.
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
            // The id has to be stored before the connect frame is received under it; one posted
            // task does both.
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

// A room made by this search has a C0 of 5 and so answers the search's own filter, C0 < 10. With
// three places it stays open after two players, which the checks of the open list rely on.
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
    b.On([&] { EXPECT_EQ(b.rooms.Rooms(), 0U); });

    // Redis forgets everything, and what was published meanwhile is lost: the relayed link ends, as a dropped one
    // would, and the room that is still open goes on the list again.
    own.Restart();
    EXPECT_TRUE(Eventually([&] { return joiner.WasCut(); }));
    // In place of a socket, which would report its end after the cut, the test closes the
    // connection itself.
    b.On([&] { b.rooms.Closed(joiner.id); });
    EXPECT_TRUE(Eventually([&] { return maker.Heard("playerLeft"); }));
    Server::Redis reader(a.network.Executor(), Server::RedisSettings{.address = own.Address()});
    const std::string list = prefix + "open:1:b:duelGames";
    std::string room;
    a.On([&] { room = a.rooms.OpenRooms().at(0).name; });
    EXPECT_TRUE(Eventually([&] {
        // An entry reads node, run and room name, parted by bars. The restart emptied the list, so
        // finding the entry shows that it was put back.
        const Server::RedisReply entries = reader.Call({"ZRANGE", list, "0", "-1"});
        return entries.items.size() == 1 && entries.items[0].text == "a|run-a|" + room;
    }));
    // An older room of a node that listens no more, which its end has not taken off the list yet, is passed over at
    // once, without waiting for an answer.
    reader.Call({"ZADD", list, "1", "ghost|r|Gone"});
    // Its C0 of 1 passes the filter C0 < 10, so the search cannot pass this room over for its
    // props.
    reader.Call({"SET", prefix + "room:ghost|r|Gone", R"({"props":{"C0":1},"lobbyProps":["C0"],"maker":"x"})"});
    PlayerLink late;
    b.Open(late, "p3");
    b.Receive(late, kSearch);
    // The 3 s are well below the relay's answerWait of 10 s, so a search that waited out the dead
    // node's answer would fail here.
    EXPECT_TRUE(Eventually([&] { return late.Heard("joinedRoom"); }, 3s));
    EXPECT_FALSE(late.Heard("createdRoom"));
}

namespace {

/// What one node's rooms reported of their duels, a line each.
struct Reports : Server::DuelResults {
    void Began(const std::string& duel, const std::array<std::string, 2>&) override { Add("began " + duel); }
    void Won(const std::string& duel, int winner, int pointRank) override {
        Add("won " + duel + " " + std::to_string(winner) + " " + std::to_string(pointRank));
    }
    void NoContest(const std::string& duel) override { Add("no contest " + duel); }

    void Add(std::string line) {
        const std::scoped_lock lock(mutex);
        lines.push_back(std::move(line));
    }
    // Empty while nothing has been reported, so the prefix checks simply fail until a line comes.
    std::string Last() {
        const std::scoped_lock lock(mutex);
        return lines.empty() ? "" : lines.back();
    }

    std::mutex mutex;
    std::vector<std::string> lines;
};

const std::string kDuelSearch =
    R"({"op":"joinRandomOrCreate","lobby":{"name":"duelGames","type":"sql"},)"
    R"("create":{"maxPlayers":2,"publishUserId":true,"props":{"C0":5},"lobbyProps":["C0"]}})";

// Builds the event that a duel's client would raise, under code 10. The sender's id is read from
// its link, so the link must have heard "connected" first.
std::string Action(PlayerLink& from, const std::string& type, JsonValue record) {
    return JsonValue::MakeObject({{"op", "raiseEvent"},
                                  {"code", 10},
                                  {"content", JsonValue::MakeObject({{"aIT", type},
                                                                     {"aI", std::move(record)},
                                                                     {"p", from.UserId()},
                                                                     {"l", 2},
                                                                     {"r", JsonValue::MakeObject()}})}})
        .Dump();
}

/// One stone a side: the first side's move passes it on, the second's puts its own in its store and ends the game.
JsonValue Opening() {
    const JsonValue row = JsonValue::MakeArray({0, 0, 0, 0, 0, 1});
    return JsonValue::MakeObject({{"p1Ss", row}, {"p1Se", 0}, {"p2Ss", row}, {"p2Se", 0}});
}

JsonValue Pit(int pit) {
    return JsonValue::MakeObject({{"mI", 0}, {"pI", 1}, {"sI", pit}});
}

}  // namespace

TEST(NodeRooms, ARelayedDuelHoldsItsLinksNodeWhileItRunsAndHasNoContestWhereTheNodesLoseEachOther) {
    struct Case {
        std::string name;
        std::function<void(RedisProcess& redis, RoomNode& owner, RoomNode& front)> end;
    };
    const std::vector<Case> cases = {
        {"Redis restarts, and each node missed what the other published",
         [](RedisProcess& redis, RoomNode&, RoomNode&) { redis.Restart(); }},
        {"the joiner's node stops",
         [](RedisProcess&, RoomNode&, RoomNode& front) { front.On([&] { front.relay.Stop(); }); }},
        {"the joiner's node ended",
         [](RedisProcess&, RoomNode& owner, RoomNode&) {
             // b is in fact still running: a acts on the word of NodeEnded alone.
             owner.On([&] { owner.relay.NodeEnded("b", "run-b", "", true); });
         }},
        {"the joiner's node's run ended between two beats, which saw the runs before and after it",
         [](RedisProcess&, RoomNode& owner, RoomNode&) {
             // Neither run named is the link's own run-b, so a has to conclude that a link of a
             // run other than the present one is over.
             owner.On([&] { owner.relay.NodeEnded("b", "run-b0", "run-b2", false); });
         }},
        {"the joiner's node is first seen as a later run, its name having been off the list when its run began",
         [](RedisProcess&, RoomNode& owner, RoomNode&) {
             owner.On([&] {
                 owner.relay.NodeSeen("b", "run-b");
                 // The second sighting names another run than the link's run-b, which is how a
                 // learns that run-b has ended.
                 owner.relay.NodeSeen("b", "run-b2");
             });
         }},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // A Redis of its own for each case keeps a restart and leftover rooms out of the next one.
        RedisProcess own;
        const std::string prefix = FreshPrefix();
        Reports reports;
        // The links outlive the nodes, whose threads may still cut them as they end.
        PlayerLink maker;
        PlayerLink joiner;
        // The maker's node holds the room and its duel, so the reports are taken from a, and b is
        // given none.
        RoomNode a(own.Address(), "a", prefix, &reports);
        RoomNode b(own.Address(), "b", prefix);
        a.Open(maker, "p1");
        b.Open(joiner, "p2");
        a.Receive(maker, kDuelSearch);
        ASSERT_TRUE(Eventually([&] { return maker.Heard("joinedRoom"); }));
        b.Receive(joiner, kDuelSearch);
        ASSERT_TRUE(Eventually([&] { return joiner.Heard("joinedRoom") && maker.Heard("playerEntered"); }));
        const auto inDuels = [&] {
            std::size_t count = 0;
            b.On([&] { count = b.relay.LinksInDuelsElsewhere(); });
            return count;
        };
        EXPECT_EQ(inDuels(), 0U) << "a room whose duel has not begun holds the joiner's node's drain";

        // The duel holds the joiner's node while it runs, and no longer once its result is in.
        a.Receive(maker, Action(maker, "SlotPopulateAction", Opening()));
        EXPECT_TRUE(Eventually([&] { return inDuels() == 1; }));
        a.Receive(maker, Action(maker, "RemoteMoveAction", Pit(0)));
        // The turns alternate: Receive() waits for the node's thread, so a has handled the maker's
        // move before the joiner's is sent.
        b.Receive(joiner, Action(joiner, "RemoteMoveAction", Pit(5)));
        b.Receive(joiner, Action(joiner, "RemoteGameOverRankAction", JsonValue::MakeObject({{"r", 3}})));
        EXPECT_TRUE(Eventually([&] { return inDuels() == 0; }));
        // The line ends in the winner and the point rank, "1 3", the 3 being the "r" that the
        // joiner sent.
        EXPECT_TRUE(reports.Last().starts_with("won ") && reports.Last().ends_with(" 1 3")) << reports.Last();

        // The rematch, which the joiner fills; then the nodes lose each other mid-game, which neither player caused.
        const std::string rematch = R"({"op":"raiseEvent","code":11,"content":"Rematch"})";
        a.Receive(maker, rematch);
        b.Receive(joiner, rematch);
        b.Receive(joiner, Action(joiner, "SlotPopulateAction", Opening()));
        ASSERT_TRUE(Eventually([&] { return inDuels() == 1; }));
        // The second duel in the same room is told by the "#2" at the end of its name.
        ASSERT_TRUE(reports.Last().starts_with("began ") && reports.Last().ends_with("#2")) << reports.Last();
        each.end(own, a, b);
        EXPECT_TRUE(Eventually([&] { return reports.Last().starts_with("no contest "); })) << reports.Last();
        EXPECT_TRUE(Eventually([&] { return maker.Heard("playerLeft"); }));
    }
}

TEST(NodeRooms, ALinkOfANodesNextRunIsNeverTakenForTheLinkOfTheSameNumberThatItsLastRunHad) {
    RedisProcess own;
    const std::string prefix = FreshPrefix();
    Reports reports;
    RoomNode a(own.Address(), "a", prefix, &reports);
    std::optional<RoomNode> b(std::in_place, own.Address(), "b", prefix);
    PlayerLink maker;
    PlayerLink joiner;
    a.Open(maker, "p1");
    b->Open(joiner, "p2");
    a.Receive(maker, kDuelSearch);
    ASSERT_TRUE(Eventually([&] { return maker.Heard("joinedRoom"); }));
    b->Receive(joiner, kDuelSearch);
    ASSERT_TRUE(Eventually([&] { return joiner.Heard("joinedRoom") && maker.Heard("playerEntered"); }));
    a.Receive(maker, Action(maker, "SlotPopulateAction", Opening()));
    ASSERT_TRUE(Eventually([&] { return reports.Last().starts_with("began "); }));

    // b is killed and back before a has seen it end: the next run numbers its links from the start again.
    b.reset();
    RoomNode again(own.Address(), "b", prefix, nullptr, "run-b2");
    PlayerLink second;
    PlayerLink next;
    a.Open(second, "p3");
    // The maker's room already has its two players, so this search makes a new one for the next
    // run's player to join.
    a.Receive(second, kDuelSearch);
    ASSERT_TRUE(Eventually([&] { return second.Heard("joinedRoom"); }));
    again.Open(next, "p4");
    // The test rests on this: both runs gave their first link the same number, so only the run
    // tells the two apart.
    ASSERT_EQ(next.id, joiner.id);
    again.Receive(next, kDuelSearch);
    ASSERT_TRUE(Eventually([&] { return next.Heard("joinedRoom") && second.Heard("playerEntered"); }));
    // The link that its number named on a has ended with its run, which its player did not cause.
    EXPECT_TRUE(Eventually([&] { return maker.Heard("playerLeft"); }));
    // No duel has begun in the second room, so the last line is still about the first.
    EXPECT_TRUE(reports.Last().starts_with("no contest ")) << reports.Last();

    // What a sent the earlier run's link, late, is not the next run's link's.
    Server::Redis forger(a.network.Executor(), Server::RedisSettings{.address = own.Address()});
    // The header names the number that both links share but is addressed to run-b, while the node
    // that now listens as b is run-b2.
    const std::string header = JsonValue::MakeObject({{"op", "frame"},
                                                      {"from", "a"},
                                                      {"run", "run-a"},
                                                      {"conn", static_cast<std::int64_t>(joiner.id)},
                                                      {"to", "run-b"}})
                                   .Dump();
    const Server::RedisReply published =
        forger.Call({"PUBLISH", prefix + "relay:b", header + "\n" + R"({"ev":"event","code":7,"content":"stray"})"});
    // PUBLISH returns how many subscribers got the message: 1 shows that the stray frame did reach
    // b's channel, so its absence below is not for want of delivery.
    ASSERT_EQ(published.integer, 1);
    // Redis delivers a channel's messages in the order of publishing, so once "hi" has been heard
    // the stray one has already been dealt with.
    a.Receive(second, R"({"op":"raiseEvent","code":7,"content":"hi"})");
    ASSERT_TRUE(Eventually([&] { return !next.Events().empty() && next.Events().back() == R"("hi")"; }));
    EXPECT_EQ(next.Events(), std::vector<std::string>{R"("hi")"});
}
