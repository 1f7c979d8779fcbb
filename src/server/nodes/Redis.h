#pragma once

#include <boost/asio/any_io_executor.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Server {

/// One reply of Redis, or the failure of a command that got none.
struct RedisReply {
    enum class Kind {
        Nil,
        Integer,
        Text,
        Status,
        /// Redis refused the command; `text` says why.
        Error,
        Array,
        /// No reply came: the link was lost after the command was sent, the command waited too long, or it was never
        /// sent (the queue was full, the client closed). `text` says which. A command that failed after it was sent
        /// may have run.
        Failed,
    };

    Kind kind = Kind::Nil;
    std::int64_t integer = 0;
    std::string text;
    std::vector<RedisReply> items;

    bool Ok() const { return kind != Kind::Error && kind != Kind::Failed; }
    bool IsNil() const { return kind == Kind::Nil; }
    static RedisReply Failure(std::string why) { return {.kind = Kind::Failed, .text = std::move(why)}; }
};

/// Thrown by the blocking calls for a reply that is an error or a failure.
class RedisError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using RedisCommand = std::vector<std::string>;

struct RedisSettings {
    /// host:port of the Redis server.
    std::string address;
    /// How long a command may wait for its reply, counted from when it was asked, queued time included; and how long
    /// a connection may take.
    std::chrono::milliseconds timeout{2000};
    /// The most commands that may wait, sent or not, on one link; those past it fail at once.
    std::size_t maxQueued = 10000;
    /// The waits between tries to connect, doubling from the first to the last.
    std::chrono::milliseconds firstRetry{50};
    std::chrono::milliseconds lastRetry{2000};
    /// The most bytes of a reply that may be read before it is whole; a link past it is closed.
    std::size_t maxReplyBytes = std::size_t{64} << 20;
};

/// A client of Redis on Asio. Commands go on one link, in order and pipelined: each is written as soon as it is asked,
/// without waiting for the replies before it, and its handler is called with its reply on the client's strand.
/// Subscriptions keep a link of their own, which is opened at the first subscription.
///
/// Both links reconnect by themselves when Redis goes away, waiting longer each time. A command asked while its link is
/// down waits in the queue until the link is back or its time is up; commands that were sent and had no reply when the
/// link broke fail, since they may or may not have run. Subscriptions are taken again on each new link, and their
/// `ready` handlers called again, as a sign that messages of the gap may be lost.
///
/// Any thread may ask. The handlers run on the client's strand and must not block; the blocking `Call` must not be
/// used from there, nor from any thread that the executor's context runs on.
class Redis {
public:
    using ReplyHandler = std::function<void(RedisReply)>;
    using MessageHandler = std::function<void(std::string_view channel, std::string_view message)>;

    Redis(const boost::asio::any_io_executor& executor, RedisSettings settings);
    /// Closes both links. Handlers not called yet are dropped uncalled; blocking calls in progress fail.
    ~Redis();
    Redis(const Redis&) = delete;
    Redis& operator=(const Redis&) = delete;

    void Send(const RedisCommand& command, ReplyHandler handler);
    /// Sends the commands back to back, and calls `handler` once with all their replies, in order.
    void SendAll(std::vector<RedisCommand> list, std::function<void(std::vector<RedisReply>)> handler);
    /// Sends and waits for the reply; throws `RedisError` for an error or a failure.
    RedisReply Call(RedisCommand command);
    /// Sends the commands pipelined and waits for all their replies; throws `RedisError` if any failed. Replies that
    /// are Redis's errors are given back as they are, since the others may have run.
    std::vector<RedisReply> CallAll(std::vector<RedisCommand> list);

    /// Hands each message published on `channel` to `handler`, until `Unsubscribe`; a channel has one handler, and a
    /// second subscription replaces the first. `ready` is called each time that Redis confirms the subscription,
    /// after a reconnection too.
    void Subscribe(const std::string& channel, MessageHandler handler, std::function<void()> ready = {});
    void Unsubscribe(const std::string& channel);

    /// Whether the commands' link is up just now.
    bool Connected() const;
    /// How many times the commands' link has connected, for the tests of a restart.
    int Connections() const;

    const RedisSettings& Settings() const { return settings; }

    class Link;

private:
    RedisSettings settings;
    std::shared_ptr<Link> commands;
    std::shared_ptr<Link> subscriptions;
    std::atomic<bool> subscriptionsStarted = false;
};

/// The protocol's text for one command, as Redis reads it.
std::string FormatRedisCommand(const RedisCommand& command);

}  // namespace Server
