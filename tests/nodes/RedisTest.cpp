#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "RedisProcess.h"
#include "server/nodes/Redis.h"

using Server::Redis;
using Server::RedisError;
using Server::RedisReply;
using Server::RedisSettings;
using Kind = RedisReply::Kind;
using namespace std::chrono_literals;

namespace {

RedisSettings QuickLink(std::string address) {
    return RedisSettings{.address = std::move(address), .timeout = 1000ms, .firstRetry = 20ms, .lastRetry = 100ms};
}

/// A loopback port bound and never listened on, so that a connection to it is refused for as long as this lives,
/// where a port left free by a program that ended may be taken by another one at any time.
class RefusingPort {
public:
    RefusingPort() : socket(io) {
        socket.open(boost::asio::ip::tcp::v4());
        socket.bind({boost::asio::ip::make_address("127.0.0.1"), 0});
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(socket.local_endpoint().port()); }

private:
    boost::asio::io_context io;
    boost::asio::ip::tcp::socket socket;
};

/// The messages that a subscription hears, and how often it was confirmed.
struct Heard {
    std::mutex mutex;
    std::vector<std::string> messages;
    std::atomic<int> confirmed = 0;

    Redis::MessageHandler Handler() {
        return [this](std::string_view, std::string_view message) {
            const std::scoped_lock lock(mutex);
            messages.emplace_back(message);
        };
    }
    std::function<void()> Ready() {
        return [this] { ++confirmed; };
    }
    std::vector<std::string> Messages() {
        const std::scoped_lock lock(mutex);
        return messages;
    }
};

class RedisTest : public testing::Test {
protected:
    void TearDown() override { network.Stop(); }

    NetworkThread network;
    std::string key = FreshPrefix();
};

TEST_F(RedisTest, RepliesOfEveryKindComeBackAsRedisGaveThem) {
    Redis redis(network.Executor(), QuickLink(FixtureRedis()));
    // Binary values pass whole: the protocol counts their bytes.
    const std::string binary("a\0b\r\nc", 6);
    EXPECT_EQ(redis.Call({"SET", key + "a", binary}).kind, Kind::Status);
    const RedisReply got = redis.Call({"GET", key + "a"});
    EXPECT_EQ(got.kind, Kind::Text);
    EXPECT_EQ(got.text, binary);
    EXPECT_TRUE(redis.Call({"GET", key + "absent"}).IsNil());
    EXPECT_EQ(redis.Call({"INCRBY", key + "n", "41"}).integer, 41);
    redis.Call({"RPUSH", key + "list", "x", "y"});
    const RedisReply list = redis.Call({"LRANGE", key + "list", "0", "-1"});
    ASSERT_EQ(list.kind, Kind::Array);
    ASSERT_EQ(list.items.size(), 2U);
    EXPECT_EQ(list.items[1].text, "y");
    // Redis's refusal is a reply of its own, and a blocking call throws it.
    const std::vector<RedisReply> mixed = redis.CallAll({{"INCR", key + "list"}, {"INCR", key + "n"}});
    EXPECT_EQ(mixed[0].kind, Kind::Error);
    EXPECT_NE(mixed[0].text.find("WRONGTYPE"), std::string::npos);
    EXPECT_EQ(mixed[1].integer, 42);
    EXPECT_THROW(redis.Call({"INCR", key + "list"}), RedisError);
}

TEST_F(RedisTest, PipelinedCommandsFromManyThreadsEachGetTheirOwnReply) {
    Redis redis(network.Executor(), QuickLink(FixtureRedis()));
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::atomic<int> wrong = 0;
    std::atomic<int> answered = 0;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([&, thread] {
            // Each thread's own counter counts up in the order that its commands were asked.
            const std::string counter = key + std::to_string(thread);
            auto last = std::make_shared<std::atomic<std::int64_t>>(0);
            for (int each = 0; each < kEach; ++each) {
                redis.Send({"INCR", counter}, [&, last](const RedisReply& reply) {
                    if (reply.kind != Kind::Integer || reply.integer != ++*last)
                        ++wrong;
                    ++answered;
                });
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    ASSERT_TRUE(Eventually([&] { return answered == kThreads * kEach; }));
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(redis.Connections(), 1);
}

TEST_F(RedisTest, ASubscriptionHearsWhatIsPublishedUntilItEnds) {
    Redis redis(network.Executor(), QuickLink(FixtureRedis()));
    Heard heard;
    redis.Subscribe(key + "news", heard.Handler(), heard.Ready());
    ASSERT_TRUE(Eventually([&] { return heard.confirmed == 1; }));
    EXPECT_EQ(redis.Call({"PUBLISH", key + "news", "first"}).integer, 1);
    EXPECT_EQ(redis.Call({"PUBLISH", key + "other", "elsewhere"}).integer, 0);
    EXPECT_EQ(redis.Call({"PUBLISH", key + "news", "second"}).integer, 1);
    ASSERT_TRUE(Eventually([&] { return heard.Messages().size() == 2; }));
    EXPECT_EQ(heard.Messages(), (std::vector<std::string>{"first", "second"}));

    redis.Unsubscribe(key + "news");
    ASSERT_TRUE(Eventually([&] { return redis.Call({"PUBLISH", key + "news", "late"}).integer == 0; }));
    EXPECT_EQ(heard.Messages().size(), 2U);
}

TEST_F(RedisTest, AfterARestartCommandsAndSubscriptionsCarryOn) {
    RedisProcess own;
    Redis redis(network.Executor(),
                RedisSettings{.address = own.Address(), .timeout = 3s, .firstRetry = 20ms, .lastRetry = 100ms});
    Heard heard;
    redis.Subscribe("news", heard.Handler(), heard.Ready());
    ASSERT_TRUE(Eventually([&] { return heard.confirmed == 1; }));
    redis.Call({"SET", "kept", "until the restart"});

    own.Restart();
    // Asked while Redis is away or the link not yet mended, the command waits for the new link.
    EXPECT_TRUE(redis.Call({"GET", "kept"}).IsNil());
    EXPECT_EQ(redis.Call({"SET", "after", "1"}).kind, Kind::Status);
    EXPECT_EQ(redis.Connections(), 2);
    // The subscription is taken again, and said to be.
    ASSERT_TRUE(Eventually([&] { return heard.confirmed == 2; }));
    redis.Call({"PUBLISH", "news", "after the restart"});
    ASSERT_TRUE(Eventually([&] { return heard.Messages().size() == 1; }));
}

TEST_F(RedisTest, AHungRedisFailsCommandsInTimeAndTheLinkIsRenewed) {
    RedisProcess own;
    Redis redis(network.Executor(), QuickLink(own.Address()));
    redis.Call({"SET", "a", "1"});
    own.Pause();
    const auto asked = std::chrono::steady_clock::now();
    try {
        redis.Call({"GET", "a"});
        ADD_FAILURE() << "A paused Redis answered";
    } catch (const RedisError& failure) {
        EXPECT_NE(std::string(failure.what()).find("in time"), std::string::npos) << failure.what();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
    own.Resume();
    // The late reply of the failed command is dropped: the next command gets its own.
    EXPECT_EQ(redis.Call({"INCR", "b"}).integer, 1);
}

TEST_F(RedisTest, WithRedisAwayTheQueueIsBoundedAndWhatWaitsFailsInTime) {
    const RefusingPort away;
    RedisSettings settings = QuickLink(away.Address());
    settings.maxQueued = 3;
    Redis redis(network.Executor(), settings);
    std::vector<std::future<RedisReply>> replies;
    for (int each = 0; each < 4; ++each) {
        auto promise = std::make_shared<std::promise<RedisReply>>();
        replies.push_back(promise->get_future());
        redis.Send({"PING"}, [promise](RedisReply reply) { promise->set_value(std::move(reply)); });
    }
    // The fourth is refused by the bound, which its text tells from the three that waited and failed once their time
    // was up. How soon is not held to: a busy machine can delay any answer.
    ASSERT_EQ(replies[3].wait_for(3s), std::future_status::ready);
    EXPECT_NE(replies[3].get().text.find("Too many"), std::string::npos);
    for (int each = 0; each < 3; ++each) {
        ASSERT_EQ(replies[each].wait_for(3s), std::future_status::ready);
        const RedisReply reply = replies[each].get();
        EXPECT_EQ(reply.kind, Kind::Failed);
        EXPECT_NE(reply.text.find("in time"), std::string::npos) << reply.text;
    }
    EXPECT_FALSE(redis.Connected());
}

TEST_F(RedisTest, AReplyLargerThanTheBoundDropsTheLinkAndTheNextOneServes) {
    RedisSettings settings = QuickLink(FixtureRedis());
    settings.maxReplyBytes = 64 << 10;
    Redis redis(network.Executor(), settings);
    redis.Call({"SET", key + "big", std::string(std::size_t{1} << 20, 'x')});
    EXPECT_THROW(redis.Call({"GET", key + "big"}), RedisError);
    EXPECT_EQ(redis.Call({"STRLEN", key + "big"}).integer, 1 << 20);
    EXPECT_EQ(redis.Connections(), 2);
}

}  // namespace
