#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "server/duels/Searches.h"

namespace Server {

class Redis;

/// Counts in windows for limits, in Redis where the nodes share one, so that a limit holds across all of them. A window
/// starts at its key's first count and lasts its length. Any thread may count; a count may wait for Redis.
class SharedCounters {
public:
    /// `prefix` goes before every key in Redis.
    SharedCounters(Redis& redis, std::string prefix);

    /// Adds one to the key's count and gives the count. While Redis cannot be reached, this node counts alone, so that
    /// its limits still hold for what it serves.
    std::int64_t Add(const std::string& key, std::chrono::milliseconds window);

private:
    std::int64_t AddHere(const std::string& key, std::chrono::milliseconds window);

    Redis& redis;
    const std::string prefix;
    std::mutex mutex;
    struct Window {
        std::chrono::steady_clock::time_point start;
        std::int64_t count = 0;
    };
    std::map<std::string, Window> here;
    std::chrono::steady_clock::time_point lastWarning{};
};

/// The players' searches in Redis, each under its player's key, lapsing with the time that it is kept for.
class RedisSearches final : public SharedSearches {
public:
    /// `prefix` goes before every key in Redis.
    RedisSearches(Redis& redis, std::string prefix) : redis(redis), prefix(std::move(prefix)) {}

    void Keep(const std::string& player, std::chrono::seconds time, bool whereKept) override;
    void Forget(const std::string& player) override;
    std::optional<bool> Take(const std::string& player) override;

private:
    std::string Key(const std::string& player) const { return prefix + "search:" + player; }

    Redis& redis;
    const std::string prefix;
};

}  // namespace Server
