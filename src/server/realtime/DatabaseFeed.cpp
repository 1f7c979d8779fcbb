#include "server/realtime/DatabaseFeed.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "server/nodes/Redis.h"

namespace Server {

namespace {

/// A change number as told; 0, which sends the tree to the store to look, for anything else.
std::int64_t NumberIn(std::string_view text) {
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error != std::errc() || end != text.data() + text.size() || number < 0 ? 0 : number;
}

}  // namespace

void InProcessDatabaseFeed::Tell(std::int64_t number) {
    std::vector<std::function<void(std::int64_t)>> hearing;
    {
        const std::scoped_lock lock(mutex);
        hearing = listeners;
    }
    for (const auto& heard : hearing)
        heard(number);
}

void InProcessDatabaseFeed::Listen(std::function<void(std::int64_t number)> heard) {
    const std::scoped_lock lock(mutex);
    listeners.push_back(std::move(heard));
}

RedisDatabaseFeed::RedisDatabaseFeed(Redis& redis, const std::string& prefix)
    : redis(redis), channel(prefix + "realtime-change") {}

RedisDatabaseFeed::~RedisDatabaseFeed() {
    if (listening)
        redis.Unsubscribe(channel);
}

void RedisDatabaseFeed::Tell(std::int64_t number) {
    // A number that is lost is found at the next one, or at the store's next look.
    redis.Send({"PUBLISH", channel, std::to_string(number)}, [](const RedisReply&) {});
}

void RedisDatabaseFeed::Listen(std::function<void(std::int64_t number)> heard) {
    if (listening)
        throw std::logic_error("The feed has a listener already");
    listening = true;
    redis.Subscribe(
        channel, [heard](std::string_view, std::string_view message) { heard(NumberIn(message)); },
        // Each new subscription may follow a gap in which numbers were lost.
        [heard] { heard(0); });
}

}  // namespace Server
