#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Server {

class Redis;

/// How the servers that share a store hear of one another's changes to the realtime tree. Each tells the feed the
/// number of every change that the store kept for it; each hears the numbers, its own among them, and reads from the
/// store the changes that its tree lacks, in their order. A number lost on the way is found at the next one, or at the
/// next look.
class DatabaseFeed {
public:
    virtual ~DatabaseFeed() = default;
    /// The store kept the change `number`. From any thread.
    virtual void Tell(std::int64_t number) = 0;
    /// From now on, `heard` is called from any thread with each number told, and with 0 where the store may hold
    /// changes that were never heard of.
    virtual void Listen(std::function<void(std::int64_t number)> heard) = 0;
};

/// The feed of one process: what one tells, every listener hears at once, on the teller's thread.
class InProcessDatabaseFeed final : public DatabaseFeed {
public:
    void Tell(std::int64_t number) override;
    void Listen(std::function<void(std::int64_t number)> heard) override;

private:
    std::mutex mutex;
    std::vector<std::function<void(std::int64_t)>> listeners;
};

/// The feed of the nodes that share a Redis, on a channel of it.
class RedisDatabaseFeed final : public DatabaseFeed {
public:
    /// `prefix` comes before the channel's name, as before the nodes' other keys.
    RedisDatabaseFeed(Redis& redis, const std::string& prefix);
    ~RedisDatabaseFeed() override;
    RedisDatabaseFeed(const RedisDatabaseFeed&) = delete;
    RedisDatabaseFeed& operator=(const RedisDatabaseFeed&) = delete;
    void Tell(std::int64_t number) override;
    /// Once.
    void Listen(std::function<void(std::int64_t number)> heard) override;

private:
    Redis& redis;
    std::string channel;
    bool listening = false;
};

}  // namespace Server
