#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/storage/JsonValue.h"

namespace Server {

class Metrics;
class SessionCheck;

/// One request as a route sees it. The body has been read whole, within the server's limit.
struct Request {
    std::string method;
    std::string path;
    /// After the '?', undecoded.
    std::string query;
    /// The `Authorization` header: a secret, never logged.
    std::string authorization;
    /// The `If-Match` header: the version that a write builds on.
    std::string ifMatch;
    std::string body;
    /// The caller's address.
    std::string remote;
    bool fromLoopback = false;
};

struct Reply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";

    static Reply Json(const Engine::JsonValue& value, int status = 200) {
        return {status, value.Dump(), "application/json"};
    }
};

/// A refusal that a route throws: the status and the error reply's code and reason.
class Refusal : public std::runtime_error {
public:
    Refusal(int status, int code, const std::string& reason) : std::runtime_error(reason), status(status), code(code) {}

    int status;
    int code;
};

/// Logs the failures of a store that has gone away: the first at once, then a line every ten seconds at most with how
/// many more there were, and a line when it answers again. An outage under load writes a handful of lines, not one a
/// request. Any thread may report.
class StoreFailureLog {
public:
    static constexpr std::chrono::seconds kInterval{10};

    void Failed(std::string_view where, std::string_view reason);
    /// A request was served: says so once, after failures.
    void Answered();

private:
    std::mutex mutex;
    std::atomic<bool> failing = false;
    std::int64_t unsaid = 0;
    std::string lastReason;
    std::chrono::steady_clock::time_point lastLine{};
};

/// Marks a route that anyone may call, without a token.
inline constexpr struct PublicRoute {
} kPublic;

/// Finds the route of a request and runs it. Whatever a route throws becomes an error reply in JSON with a code: a
/// message that does not read is a 400 naming the field, a store that fails a 503, anything else a 500. None of them
/// holds a stack, SQL or a secret.
///
/// Every route says when it is added whether it is public. A private route names the sessions whose token it takes:
/// the router checks the token before the route's handler runs, and hands the handler the account that it proves.
class Router {
public:
    using Handler = std::function<Reply(const Request&)>;
    /// A private route's handler, given the account that the request's token proved.
    using AccountHandler = std::function<Reply(const Request&, const std::string& account)>;

    /// Who may call a private route.
    struct Private {
        /// The sessions whose token it takes.
        const SessionCheck& sessions;
        /// What the route asks of its callers before any token is looked up; throws a `Refusal`.
        std::function<void(const Request&)> admit = {};
    };

    /// A route as the router lists it.
    struct Listed {
        std::string method;
        std::string path;
        /// Whether it takes every path that starts with `path` and has more after it.
        bool prefix = false;
        bool isPublic = false;
    };

    void Add(std::string method, std::string path, PublicRoute, Handler handler);
    void Add(std::string method, std::string path, Private access, AccountHandler handler);
    /// A route for every path that starts with `prefix` and has more after it, such as a name; the handler reads the
    /// rest of the path itself. A route added by `Add` comes first.
    void AddPrefix(std::string method, std::string prefix, PublicRoute, Handler handler);
    void AddPrefix(std::string method, std::string prefix, Private access, AccountHandler handler);
    /// Never throws.
    Reply Handle(const Request& request) const;
    /// The name of the route that a request goes to, for counting: its own path, a prefix route's prefix with "*",
    /// or "none". Never the request's own path, which may hold anything.
    std::string RouteOf(const std::string& method, const std::string& path) const;
    /// Every route, the plain ones first.
    std::vector<Listed> Routes() const;
    /// Where failures of the store are counted.
    void CountIn(Metrics& metrics) { this->metrics = &metrics; }

private:
    struct Route {
        Handler run;
        bool isPublic = false;
    };
    using Table = std::map<std::pair<std::string, std::string>, Route, std::less<>>;

    /// The handler of a private route: its admission, the token's check, then the route's own.
    static Handler Guarded(Private access, AccountHandler handler);
    /// With `prefix`, names the prefix of a route that reads the rest of the path.
    const Handler* Find(const std::string& method, const std::string& path, std::string* prefix = nullptr) const;

    Table routes;
    Table prefixRoutes;
    mutable StoreFailureLog storeFailures;
    Metrics* metrics = nullptr;
};

/// The value of `key` in a query, with its percent escapes decoded and "+" read as a blank; none where it is absent.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key);

/// The body of a request as JSON, or a 400.
Engine::JsonValue ReadBody(const Request& request);

}  // namespace Server
