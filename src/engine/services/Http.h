#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// Failures that the game tells the player of in words of their own, as a request's `failure` gives them.
namespace HttpFailures {
inline constexpr const char* kInTheClear =
    "The server's address is plain http on another machine: the game sends nothing there, since its keys would cross "
    "the network in the clear. Use https.";
inline constexpr const char* kUntrustedCertificate =
    "The server's certificate is not trusted: its authority is not among those of this machine or of "
    "--certificate-authority.";
}  // namespace HttpFailures

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

struct HttpResponse {
    /// 0 where no answer came.
    int status = 0;
    std::string body;
    /// Why no answer came: refused, timed out, too large. Empty where one did.
    std::string failure;

    bool Succeeded() const { return failure.empty() && status >= 200 && status < 300; }
};

/// The game's way to the network for plain requests. Each answer comes on the main thread at a later fixed step, never
/// inside `Send`, and nothing on the main thread waits for one.
class HttpClient {
public:
    virtual ~HttpClient() = default;

    virtual void Send(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
    /// Requests sent whose answers have not been handed over yet.
    virtual int InFlight() const = 0;
    /// Blocks until every request in flight has its answer posted to the main thread, or until `seconds` pass. For
    /// scripted runs, whose simulated clock runs far ahead of a real network.
    virtual void AwaitAnswers(double seconds) = 0;
};

}  // namespace Engine
