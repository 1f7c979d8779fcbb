#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "RedisProcess.h"
#include "server/nodes/Counters.h"
#include "server/nodes/Heartbeats.h"
#include "server/nodes/Redis.h"

using Server::NodeHeartbeats;
using Server::Redis;
using Server::RedisSettings;
using namespace std::chrono_literals;

namespace {

/// The ends that one node has been told of.
struct Ends {
    std::mutex mutex;
    std::vector<std::pair<std::string, bool>> told;
    /// The run that each ended run's node was back as.
    std::vector<std::string> current;

    NodeHeartbeats::EndHandler Handler() {
        return [this](const std::string& node, const std::string& /*run*/, const std::string& now, bool claimed) {
            const std::scoped_lock lock(mutex);
            told.emplace_back(node, claimed);
            current.push_back(now);
        };
    }
    std::vector<std::pair<std::string, bool>> Told() {
        const std::scoped_lock lock(mutex);
        return told;
    }
    std::vector<std::string> Current() {
        const std::scoped_lock lock(mutex);
        return current;
    }
    NodeHeartbeats::SeenHandler SeenHandler() {
        return [this](const std::string& node, const std::string& run) {
            const std::scoped_lock lock(mutex);
            seen.emplace_back(node, run);
        };
    }
    std::vector<std::pair<std::string, std::string>> Seen() {
        const std::scoped_lock lock(mutex);
        return seen;
    }
    /// The nodes first seen, with their runs.
    std::vector<std::pair<std::string, std::string>> seen;
};

Server::HeartbeatSettings QuickBeats(const std::string& prefix) {
    return {.beat = 100ms, .lapse = 1000ms, .prefix = prefix};
}

/// A node of a test: its own network thread and Redis client, so that one can end while the others run.
struct Node {
    Node(const std::string& address, const std::string& name, const std::string& prefix)
        : redis(network.Executor(),
                RedisSettings{.address = address, .timeout = 1000ms, .firstRetry = 20ms, .lastRetry = 50ms}),
          heartbeats(std::in_place, network.Executor(), redis, name, QuickBeats(prefix)) {
        heartbeats->WhenNodeEnds(ends.Handler());
        heartbeats->WhenNodeSeen(ends.SeenHandler());
        heartbeats->Start();
    }
    ~Node() { network.Stop(); }
    /// Ends the node at once, as a kill would: its heartbeat is left to lapse.
    void Kill() {
        network.Stop();
        heartbeats.reset();
    }

    Ends ends;
    NetworkThread network;
    Redis redis;
    std::optional<NodeHeartbeats> heartbeats;
};

TEST(Heartbeats, ANodeThatDiesIsSeenToEndByEveryOtherAndClaimedByOne) {
    const std::string address = FixtureRedis();
    const std::string prefix = FreshPrefix();
    Node a(address, "a", prefix);
    Node b(address, "b", prefix);
    Node c(address, "c", prefix);
    ASSERT_TRUE(Eventually([&] { return a.heartbeats->Alive() == std::vector<std::string>{"a", "b", "c"}; }));
    ASSERT_TRUE(Eventually([&] { return b.heartbeats->Alive().size() == 3; }));
    // A while is no end: the beats go on through lapses with none told.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(a.ends.Told().empty());

    c.Kill();
    ASSERT_TRUE(Eventually([&] { return a.ends.Told().size() == 1 && b.ends.Told().size() == 1; }));
    EXPECT_EQ(a.ends.Told()[0].first, "c");
    EXPECT_EQ(b.ends.Told()[0].first, "c");
    // Exactly one of the survivors takes its work; the node is back as no run.
    EXPECT_NE(a.ends.Told()[0].second, b.ends.Told()[0].second);
    EXPECT_EQ(a.ends.Current(), std::vector<std::string>{""});
    EXPECT_EQ(a.heartbeats->Alive(), (std::vector<std::string>{"a", "b"}));
}

TEST(Heartbeats, GroupsOfNodesUnderOtherPrefixesOnOneRedisNeverSeeEachOther) {
    const std::string address = FixtureRedis();
    const std::string first = FreshPrefix();
    const std::string second = FreshPrefix();
    Node a(address, "a", first);
    Node b(address, "b", first);
    std::optional<Node> c(std::in_place, address, "c", second);
    ASSERT_TRUE(Eventually([&] { return a.heartbeats->Alive() == std::vector<std::string>{"a", "b"}; }));
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(c->heartbeats->Alive(), std::vector<std::string>{"c"});
    // Nor does the end of one concern the other group.
    c->Kill();
    c.reset();
    std::this_thread::sleep_for(1300ms);
    EXPECT_TRUE(a.ends.Told().empty());
    EXPECT_TRUE(b.ends.Told().empty());
}

TEST(Heartbeats, ANodeBackAsANewRunEndsItsLastRun) {
    const std::string address = FixtureRedis();
    const std::string prefix = FreshPrefix();
    Node a(address, "a", prefix);
    std::optional<Node> b(std::in_place, address, "b", prefix);
    ASSERT_TRUE(Eventually([&] { return a.heartbeats->Alive().size() == 2; }));
    b->Kill();
    b.reset();
    // Started again at once, within the lapse: its last run ended all the same.
    b.emplace(address, "b", prefix);
    ASSERT_TRUE(Eventually([&] { return a.ends.Told().size() == 1; }));
    EXPECT_EQ(a.ends.Told()[0], (std::pair<std::string, bool>{"b", true}));
    // The run that it is back as, so that any run of it between the two, which no beat of a's saw, ends too; a node
    // first seen is told once with its run.
    EXPECT_EQ(a.ends.Current(), std::vector<std::string>{b->heartbeats->Run()});
    EXPECT_EQ(a.ends.Seen().size(), 1U);
    EXPECT_EQ(a.ends.Seen().at(0).first, "b");
    std::this_thread::sleep_for(1200ms);
    EXPECT_EQ(a.ends.Told().size(), 1U);
    EXPECT_EQ(a.heartbeats->Alive().size(), 2U);
}

TEST(Heartbeats, ARestartOfRedisEndsNoNode) {
    RedisProcess own;
    const std::string prefix = FreshPrefix();
    Node a(own.Address(), "a", prefix);
    Node b(own.Address(), "b", prefix);
    ASSERT_TRUE(Eventually([&] { return a.heartbeats->Alive().size() == 2 && b.heartbeats->Alive().size() == 2; }));
    // Redis forgets every heartbeat at once, and for a while hears none.
    own.Pause();
    std::this_thread::sleep_for(1200ms);
    own.Restart();
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(a.ends.Told().empty());
    EXPECT_TRUE(b.ends.Told().empty());
    EXPECT_EQ(a.heartbeats->Alive().size(), 2U);
}

TEST(SharedCounters, NodesCountOneWindowTogetherAndAloneWhileRedisIsAway) {
    std::optional<RedisProcess> own(std::in_place);
    NetworkThread network;
    const RedisSettings settings{.address = own->Address(), .timeout = 500ms, .firstRetry = 20ms, .lastRetry = 50ms};
    Redis one(network.Executor(), settings);
    Redis two(network.Executor(), settings);
    Server::SharedCounters first(one, "p:");
    Server::SharedCounters second(two, "p:");
    EXPECT_EQ(first.Add("k", 1h), 1);
    EXPECT_EQ(second.Add("k", 1h), 2);
    EXPECT_EQ(first.Add("other", 1h), 1);
    // The window lapses with its key.
    EXPECT_EQ(first.Add("short", 500ms), 1);
    EXPECT_EQ(second.Add("short", 500ms), 2);
    std::this_thread::sleep_for(600ms);
    EXPECT_EQ(second.Add("short", 500ms), 1);

    own.reset();
    // Each node still holds its limit for what it serves.
    EXPECT_EQ(first.Add("k", 1h), 1);
    EXPECT_EQ(first.Add("k", 1h), 2);
    network.Stop();
}

}  // namespace
