#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace Server {

/// What the server counts for its operator, served at /metrics in the text form that metric scrapers read: requests
/// by route and status, their latency by route, and gauges of what is open now. It names routes and counts, never a
/// player. Every call may come from any thread.
class Metrics {
public:
    /// The upper bounds of the latency buckets, in seconds.
    static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                     0.1,   0.25,   0.5,   1,    2.5,   5};

    /// One request answered: `route` is the route's own path, never the request's, so that the names stay few.
    void Served(std::string_view route, int status, std::chrono::microseconds took);
    /// The store failed a request or refused a change.
    void StoreFailed() { storeErrors.fetch_add(1, std::memory_order_relaxed); }

    enum class Gauge {
        HttpConnections,
        RoomLinks,
        DatabaseLinks,
        Rooms,
        Listeners,
        WalBytes,
        Draining,
        kCount,
    };
    void Set(Gauge gauge, double value) { gauges[static_cast<std::size_t>(gauge)].store(value); }

    /// The whole text of a scrape.
    std::string Text() const;

private:
    struct Route {
        std::map<int, std::uint64_t> byStatus;
        std::array<std::uint64_t, kBuckets.size()> buckets{};
        std::uint64_t count = 0;
        double seconds = 0;
    };

    mutable std::mutex mutex;
    std::map<std::string, Route, std::less<>> routes;
    std::atomic<std::uint64_t> storeErrors = 0;
    std::array<std::atomic<double>, static_cast<std::size_t>(Gauge::kCount)> gauges{};
};

}  // namespace Server
