#include "server/nodes/Counters.h"

#include <vector>

#include "engine/base/Log.h"
#include "server/nodes/Redis.h"

namespace Server {

namespace {

/// The windows that this node keeps while Redis is away, past which the lapsed ones are dropped.
constexpr std::size_t kWindowsKept = 10'000;

/// Deletes the key and says whether it was there, in one step, so that two nodes never both take it.
constexpr std::string_view kTake =
    "if redis.call('get', KEYS[1]) then redis.call('del', KEYS[1]) return 1 else return 0 end";

}  // namespace

SharedCounters::SharedCounters(Redis& redis, std::string prefix) : redis(redis), prefix(std::move(prefix)) {}

std::int64_t SharedCounters::Add(const std::string& key, std::chrono::milliseconds window) {
    const std::string name = prefix + "count:" + key;
    try {
        // The window begins with the key, which lapses with it; the count is taken in the same round trip.
        const std::vector<RedisReply> replies =
            redis.CallAll({{"SET", name, "0", "PX", std::to_string(window.count()), "NX"}, {"INCR", name}});
        if (replies[1].kind == RedisReply::Kind::Integer)
            return replies[1].integer;
        throw RedisError("Redis refused a count: " + replies[1].text);
    } catch (const RedisError& failure) {
        {
            const std::scoped_lock lock(mutex);
            const auto now = std::chrono::steady_clock::now();
            if (now - lastWarning > std::chrono::minutes(1)) {
                lastWarning = now;
                Engine::Log::Warning(std::string("Limits are counted by this node alone: ") + failure.what());
            }
        }
        return AddHere(key, window);
    }
}

std::int64_t SharedCounters::AddHere(const std::string& key, std::chrono::milliseconds window) {
    const auto now = std::chrono::steady_clock::now();
    const std::scoped_lock lock(mutex);
    if (here.size() > kWindowsKept)
        std::erase_if(here, [&](const auto& each) { return now - each.second.start >= window; });
    auto [found, added] = here.try_emplace(key, Window{.start = now});
    if (now - found->second.start >= window)
        found->second = {.start = now};
    return ++found->second.count;
}

void RedisSearches::Keep(const std::string& player, std::chrono::seconds time, bool whereKept) {
    RedisCommand command{"SET", Key(player), "1", "EX", std::to_string(time.count())};
    if (whereKept)
        command.emplace_back("XX");
    redis.Send(command, [](const RedisReply&) {});
}

void RedisSearches::Forget(const std::string& player) {
    redis.Send({"DEL", Key(player)}, [](const RedisReply&) {});
}

std::optional<bool> RedisSearches::Take(const std::string& player) {
    try {
        const RedisReply reply = redis.Call({"EVAL", std::string(kTake), "1", Key(player)});
        if (reply.kind == RedisReply::Kind::Integer)
            return reply.integer == 1;
    } catch (const RedisError& failure) {
        Engine::Log::Warning(std::string("A search is looked for on this node alone: ") + failure.what());
    }
    return std::nullopt;
}

}  // namespace Server
