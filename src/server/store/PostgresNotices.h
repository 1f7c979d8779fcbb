#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Server {

/// Short texts passed between the servers that share a PostgreSQL store, on one channel: each server tells them on a
/// connection of its own and hears them on another, from a thread of its own.
class PostgresNotices {
public:
    /// `heard` is called on the notices' thread with each text told by any server, this one among them; and with none
    /// where some may have been missed: once the link is made again after a break, and after each quiet while.
    PostgresNotices(std::string address, std::string channel, std::function<void(std::optional<std::string>)> heard);
    ~PostgresNotices();
    PostgresNotices(const PostgresNotices&) = delete;
    PostgresNotices& operator=(const PostgresNotices&) = delete;

    /// Tells every server that listens the text; a store that cannot be reached is logged, and the text lost.
    void Tell(const std::string& text);

private:
    struct Teller;

    void Hear();

    std::string address;
    std::string channel;
    std::function<void(std::optional<std::string>)> heard;
    std::mutex telling;
    std::unique_ptr<Teller> teller;
    std::atomic<bool> stopping = false;
    std::thread listener;
};

}  // namespace Server
