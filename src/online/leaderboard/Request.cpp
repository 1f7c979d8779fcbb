/*
 * Sends HTTP calls that carry the login's token and answers through a promise. Get, Post and Put
 * differ only in method, headers and body; each moves its address with OnServer and ends in Send.
 * The token lives in shared state and is copied into the header at the moment of sending, so it
 * has to be set before the call.
 */
#include "online/leaderboard/Request.h"

#include "engine/base/Device.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"

namespace {

struct RequestState {
    std::string token;
};

constexpr std::string_view kJsonType = "application/json; charset=utf-8";

}  // namespace

std::string& Request::Token() {
    return Engine::Shared<RequestState>().token;
}

Request::Reply Request::Get(const std::string& url) {
    return Send({.method = "GET", .url = OnServer(url), .headers = {}, .body = {}});
}

Request::Reply Request::Post(const std::string& url, const std::string& json) {
    return Send(
        {.method = "POST", .url = OnServer(url), .headers = {{"Content-Type", std::string(kJsonType)}}, .body = json});
}

Request::Reply Request::Put(const std::string& url, const std::string& json) {
    return Send(
        {.method = "PUT", .url = OnServer(url), .headers = {{"Content-Type", std::string(kJsonType)}}, .body = json});
}

Request::Reply Request::Send(Engine::HttpRequest request) {
    request.headers.emplace_back("Authorization", "Bearer " + Token());
    Reply reply;
    Engine::HttpClient* http = Engine::Provided<Engine::HttpClient>();
    // Without a client the promise has already failed when the caller receives it.
    if (http == nullptr) {
        reply.CallException("", "no network");
        return reply;
    }
    // The promise is captured by copy, because the local one is gone once this function returns.
    http->Send(std::move(request), [reply](const Engine::HttpResponse& response) {
        if (response.Succeeded()) {
            reply.Call(response.body);
        } else {
            reply.CallException(
                "", response.failure.empty() ? "status " + std::to_string(response.status) : response.failure);
        }
    });
    return reply;
}

std::string Request::OnServer(const std::string& url) {
    const std::string& server = Engine::Shared<Engine::Device>().serverAddress;
    const std::size_t scheme = url.find("://");
    if (server.empty() || scheme == std::string::npos)
        return url;
    // The search starts 3 characters on, past the colon and two slashes, so the first hit ends the
    // host. The server's trailing slashes go because the kept part brings its own.
    const std::size_t path = url.find_first_of("/?#", scheme + 3);
    std::string base = server;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + (path == std::string::npos ? std::string() : url.substr(path));
}
