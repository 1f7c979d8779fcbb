/*
 * Counts answered requests per route and turns them, the store error total and the gauges into one
 * scrape text. Served adds to a route's entry under the mutex and Text reads the entries under the
 * same mutex, so a route's buckets, count and sum agree within one scrape. The store errors and
 * the gauges are atomics outside that lock, so their values may be slightly newer than the request
 * figures.
 */
#include "server/http/Metrics.h"

#include <charconv>

namespace Server {

namespace {

/// A label's value, its backslashes, quotes and line ends escaped.
std::string Label(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char c : value) {
        // A backslash goes in front and the character itself still follows below; a line end is
        // replaced whole, as a raw one would cut the sample's line in two.
        if (c == '\\' || c == '"')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::string Number(double value) {
    std::array<char, 32> text{};
    // Writes the shortest text that reads back as the same double, whatever the locale: 0.0025
    // gives "0.0025", and 1000000 gives "1e+06".
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() ? std::string(text.data(), end) : "NaN";
}

struct GaugeText {
    const char* name;
    const char* help;
};

// Text pairs entry i with gauges[i], so the order here must follow the Gauge enum: index 5 is
// WalBytes there and the write-ahead log's size here.
constexpr std::array<GaugeText, 7> kGauges{{
    {"ulvaro_http_connections", "HTTP connections open now."},
    {"ulvaro_realtime_links", "Room service links open now."},
    {"ulvaro_database_links", "Realtime database links open now."},
    {"ulvaro_rooms", "Rooms of the room service."},
    {"ulvaro_database_listeners", "Listeners of the realtime database."},
    {"ulvaro_store_wal_bytes", "The size of the store's write-ahead log, where the store keeps one in a file."},
    {"ulvaro_draining", "1 while the server stops taking new work and lets what runs end."},
}};

}  // namespace

void Metrics::Served(std::string_view route, int status, std::chrono::microseconds took) {
    const double seconds = std::chrono::duration<double>(took).count();
    const std::scoped_lock lock(mutex);
    auto found = routes.find(route);
    if (found == routes.end())
        found = routes.emplace(std::string(route), Route{}).first;
    Route& counted = found->second;
    ++counted.byStatus[status];
    ++counted.count;
    counted.seconds += seconds;
    // The buckets are cumulative: a request of 0.03 s adds one to each bound from 0.05 up to 5,
    // seven of the twelve, while one of 6 s adds to none and shows only in the count.
    for (std::size_t i = 0; i < kBuckets.size(); ++i) {
        if (seconds <= kBuckets[i])
            ++counted.buckets[i];
    }
}

std::string Metrics::Text() const {
    std::string out;
    {
        const std::scoped_lock lock(mutex);
        out += "# HELP ulvaro_http_requests_total HTTP requests answered, by route and status.\n";
        out += "# TYPE ulvaro_http_requests_total counter\n";
        for (const auto& [route, counted] : routes) {
            for (const auto& [status, count] : counted.byStatus) {
                out += "ulvaro_http_requests_total{route=\"" + Label(route) + "\",status=\"" + std::to_string(status) +
                       "\"} " + std::to_string(count) + "\n";
            }
        }
        out += "# HELP ulvaro_http_request_duration_seconds The time from a request's arrival to its answer.\n";
        out += "# TYPE ulvaro_http_request_duration_seconds histogram\n";
        for (const auto& [route, counted] : routes) {
            const std::string label = "route=\"" + Label(route) + "\"";
            for (std::size_t i = 0; i < kBuckets.size(); ++i) {
                out += "ulvaro_http_request_duration_seconds_bucket{" + label + ",le=\"" + Number(kBuckets[i]) +
                       "\"} " + std::to_string(counted.buckets[i]) + "\n";
            }
            // The total stands for the unbounded bucket, so requests slower than 5 s appear here
            // though no stored bucket holds them.
            out += "ulvaro_http_request_duration_seconds_bucket{" + label + ",le=\"+Inf\"} " +
                   std::to_string(counted.count) + "\n";
            out += "ulvaro_http_request_duration_seconds_sum{" + label + "} " + Number(counted.seconds) + "\n";
            out += "ulvaro_http_request_duration_seconds_count{" + label + "} " + std::to_string(counted.count) + "\n";
        }
    }
    out += "# HELP ulvaro_store_errors_total Requests that the store failed and changes that it refused.\n";
    out += "# TYPE ulvaro_store_errors_total counter\n";
    out += "ulvaro_store_errors_total " + std::to_string(storeErrors.load()) + "\n";
    for (std::size_t i = 0; i < kGauges.size(); ++i) {
        out += std::string("# HELP ") + kGauges[i].name + " " + kGauges[i].help + "\n";
        out += std::string("# TYPE ") + kGauges[i].name + " gauge\n";
        out += std::string(kGauges[i].name) + " " + Number(gauges[i].load()) + "\n";
    }
    return out;
}

}  // namespace Server
