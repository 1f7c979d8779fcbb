#include "server/http/Router.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "server/store/Database.h"
#include "wire/Backend.h"

namespace Server {

namespace Code = Wire::Backend::Code;

namespace {

Reply Error(int status, int code, const std::string& reason) {
    return Reply::Json(Wire::Backend::ErrorReply{.code = code, .error = reason}.Write(), status);
}

}  // namespace

void Router::Add(std::string method, std::string path, Handler handler) {
    routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void Router::AddPrefix(std::string method, std::string prefix, Handler handler) {
    prefixRoutes[{std::move(method), std::move(prefix)}] = std::move(handler);
}

const Router::Handler* Router::Find(const std::string& method, const std::string& path) const {
    if (const auto route = routes.find(std::pair{method, path}); route != routes.end())
        return &route->second;
    for (const auto& [key, handler] : prefixRoutes) {
        if (key.first == method && path.size() > key.second.size() && path.starts_with(key.second))
            return &handler;
    }
    return nullptr;
}

Reply Router::Handle(const Request& request) const {
    const Handler* route = Find(request.method, request.path);
    if (!route) {
        const bool pathKnown =
            std::ranges::any_of(routes, [&](const auto& entry) { return entry.first.second == request.path; }) ||
            std::ranges::any_of(prefixRoutes, [&](const auto& entry) {
                return request.path.size() > entry.first.second.size() && request.path.starts_with(entry.first.second);
            });
        return pathKnown ? Error(405, Code::kInvalidRequest, "Method not allowed")
                         : Error(404, Code::kNotFound, "No such route");
    }
    try {
        return (*route)(request);
    } catch (const Refusal& refusal) {
        return Error(refusal.status, refusal.code, refusal.what());
    } catch (const Wire::Invalid& invalid) {
        return Error(400, Code::kInvalidRequest, invalid.what());
    } catch (const StoreError& failure) {
        Engine::Log::Error(std::string("The store failed on ") + request.path + ": " + failure.what());
        return Error(503, Code::kInternal, "The store is unavailable");
    } catch (const std::exception& failure) {
        Engine::Log::Error(std::string("A route failed on ") + request.path + ": " + failure.what());
        return Error(500, Code::kInternal, "Internal error");
    }
}

std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
    while (!query.empty()) {
        const std::size_t end = std::min(query.find('&'), query.size());
        const std::string_view pair = query.substr(0, end);
        query.remove_prefix(std::min(end + 1, query.size()));
        const std::size_t equals = pair.find('=');
        if (pair.substr(0, equals) != key)
            continue;
        const std::string_view encoded = equals == std::string_view::npos ? "" : pair.substr(equals + 1);
        std::string value;
        for (std::size_t index = 0; index < encoded.size(); ++index) {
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

Engine::JsonValue ReadBody(const Request& request) {
    return Wire::ParseMessage(request.body);
}

}  // namespace Server
