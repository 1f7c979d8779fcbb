#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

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

}  // namespace Server
