/*
 * Maps a method and path to a handler and turns the outcome into a reply. A private route is
 * wrapped when it is added, so that its admission and the token check run before its handler.
 * Handle looks for an exact route, then for a prefix route, runs it and translates exceptions into
 * statuses, reporting store failures to a log that limits its own lines. The route tables have no
 * lock, so adding must be finished before other threads handle requests.
 */
#include "server/http/Router.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/base/Log.h"
#include "server/http/Metrics.h"
#include "server/http/Sessions.h"
#include "server/store/Database.h"
#include "wire/Backend.h"

namespace Server {

namespace Code = Wire::Backend::Code;

namespace {

Reply Error(int status, int code, const std::string& reason) {
    return Reply::Json(Wire::Backend::ErrorReply{.code = code, .error = reason}.Write(), status);
}

/// A path as the log may show it: a route that reads a name from its path is named by its prefix alone, as the names
/// are players' own.
std::string LoggedPath(const std::string& path, const std::string& prefix) {
    return prefix.empty() ? path : prefix + "…";
}

}  // namespace

// With failures at 0, 3, 7 and 12 s, the first writes a line, the next two only raise unsaid, and
// the one at 12 s writes a line with the count 2 and starts a new interval.
void StoreFailureLog::Failed(std::string_view where, std::string_view reason) {
    const auto now = std::chrono::steady_clock::now();
    const std::scoped_lock lock(mutex);
    if (failing && now - lastLine < kInterval) {
        ++unsaid;
        lastReason = reason;
        return;
    }
    if (unsaid > 0) {
        Engine::Log::Error("The store failed " + std::to_string(unsaid) + " more times, last on " + std::string(where) +
                           ": " + std::string(reason));
    } else {
        Engine::Log::Error("The store failed on " + std::string(where) + ": " + std::string(reason));
    }
    failing = true;
    unsaid = 0;
    lastLine = now;
}

void StoreFailureLog::Answered() {
    // Handle calls this after each route that returns a reply, so the usual case costs one atomic
    // read and no lock. The flag is read again under the lock, so that of several threads only one
    // writes the line.
    if (!failing.load(std::memory_order_relaxed))
        return;
    const std::scoped_lock lock(mutex);
    if (!failing)
        return;
    Engine::Log::Info(unsaid > 0 ? "The store answers again, after " + std::to_string(unsaid) +
                                       " more failures, the last: " + lastReason
                                 : std::string("The store answers again"));
    failing = false;
    unsaid = 0;
}

// The lambda keeps a reference to the SessionCheck, which must outlive the router's use of it, but
// owns the admission and the handler. An exception from the admission or from Authenticate leaves
// before the handler is entered.
Router::Handler Router::Guarded(Private access, AccountHandler handler) {
    return [&sessions = access.sessions, admit = std::move(access.admit),
            handler = std::move(handler)](const Request& request) {
        if (admit)
            admit(request);
        return handler(request, sessions.Authenticate(request));
    };
}

void Router::Add(std::string method, std::string path, PublicRoute, Handler handler) {
    routes[{std::move(method), std::move(path)}] = {.run = std::move(handler), .isPublic = true};
}

void Router::Add(std::string method, std::string path, Private access, AccountHandler handler) {
    routes[{std::move(method), std::move(path)}] = {.run = Guarded(std::move(access), std::move(handler))};
}

void Router::AddPrefix(std::string method, std::string prefix, PublicRoute, Handler handler) {
    prefixRoutes[{std::move(method), std::move(prefix)}] = {.run = std::move(handler), .isPublic = true};
}

void Router::AddPrefix(std::string method, std::string prefix, Private access, AccountHandler handler) {
    prefixRoutes[{std::move(method), std::move(prefix)}] = {.run = Guarded(std::move(access), std::move(handler))};
}

const Router::Handler* Router::Find(const std::string& method, const std::string& path, std::string* prefix) const {
    if (const auto route = routes.find(std::pair{method, path}); route != routes.end())
        return &route->second.run;
    for (const auto& [key, route] : prefixRoutes) {
        // The path must be longer than the prefix, so "/a/" itself does not match the prefix
        // "/a/". Where two prefixes of one method fit, the map's order puts the shorter first, and
        // that one wins.
        if (key.first == method && path.size() > key.second.size() && path.starts_with(key.second)) {
            if (prefix)
                *prefix = key.second;
            return &route.run;
        }
    }
    return nullptr;
}

std::vector<Router::Listed> Router::Routes() const {
    std::vector<Listed> listed;
    for (const bool prefix : {false, true}) {
        for (const auto& [key, route] : prefix ? prefixRoutes : routes)
            listed.push_back({.method = key.first, .path = key.second, .prefix = prefix, .isPublic = route.isPublic});
    }
    return listed;
}

// Must search in the same order as Find, or a request would be counted under another route than
// the one that ran.
std::string Router::RouteOf(const std::string& method, const std::string& path) const {
    if (routes.contains(std::pair{method, path}))
        return path;
    for (const auto& [key, handler] : prefixRoutes) {
        if (key.first == method && path.size() > key.second.size() && path.starts_with(key.second))
            return key.second + "*";
    }
    return "none";
}

Reply Router::Handle(const Request& request) const {
    std::string prefix;
    const Handler* route = Find(request.method, request.path, &prefix);
    if (!route) {
        // Compares paths alone, whatever the method, to tell a known path asked with the wrong
        // method, a 405, from an unknown one, a 404.
        const bool pathKnown =
            std::ranges::any_of(routes, [&](const auto& entry) { return entry.first.second == request.path; }) ||
            std::ranges::any_of(prefixRoutes, [&](const auto& entry) {
                return request.path.size() > entry.first.second.size() && request.path.starts_with(entry.first.second);
            });
        return pathKnown ? Error(405, Code::kInvalidRequest, "Method not allowed")
                         : Error(404, Code::kNotFound, "No such route");
    }
    // The clause for std::exception has to stay last: it would also take a Refusal, which derives
    // from it, and turn the route's chosen status into a 500.
    try {
        Reply reply = (*route)(request);
        storeFailures.Answered();
        return reply;
    } catch (const Refusal& refusal) {
        return Error(refusal.status, refusal.code, refusal.what());
    } catch (const Wire::Invalid& invalid) {
        return Error(400, Code::kInvalidRequest, invalid.what());
    } catch (const StoreError& failure) {
        if (metrics)
            metrics->StoreFailed();
        storeFailures.Failed(LoggedPath(request.path, prefix), failure.what());
        return Error(503, Code::kInternal, "The store is unavailable");
    } catch (const std::exception& failure) {
        Engine::Log::Error("A route failed on " + LoggedPath(request.path, prefix) + ": " + failure.what());
        return Error(500, Code::kInternal, "Internal error");
    }
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        // For "a=1&b=x%20y" and the key "b", the first turn cuts off "a=1"; the second finds no
        // '&', so the whole rest is the pair and the result is "x y".
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) != key)
            continue;
        // A key without '=' yields an empty value rather than none. Of repeated keys, the first
        // one wins.
        const std::string_view encoded = equals == std::string_view::npos ? "" : pair.substr(equals + 1);
        std::string value;
        for (std::size_t index = 0; index < encoded.size(); ++index) {
            // An escape that is cut short or not hexadecimal, such as "%4", falls to the last
            // branch and stays as written.
            if (encoded[index] == '+') {
                value += ' ';
            } else if (encoded[index] == '%' && index + 2 < encoded.size() &&
                       std::isxdigit(static_cast<unsigned char>(encoded[index + 1])) != 0 &&
                       std::isxdigit(static_cast<unsigned char>(encoded[index + 2])) != 0) {
                value += static_cast<char>(std::stoi(std::string(encoded.substr(index + 1, 2)), nullptr, 16));
                index += 2;
            } else {
                value += encoded[index];
            }
        }
        return value;
    }
    return std::nullopt;
}

// Catches nothing: a Wire::Invalid from the parser passes through the route up to Router::Handle,
// which answers it with a 400.
Engine::JsonValue ReadBody(const Request& request) {
    return Wire::ParseMessage(request.body);
}

}  // namespace Server
