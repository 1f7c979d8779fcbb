#pragma once

#include <memory>

#include "engine/services/Http.h"

namespace Net {

struct HttpLimits {
    long connectSeconds = 5;
    long totalSeconds = 15;
    std::size_t maxAnswerBytes = std::size_t{4} << 20;
};

/// Plain requests on a network thread of their own. An answer past its size limit, a time-out or a refused connection
/// fails the request; nothing is tried again. A bearer token goes only to loopback or over https, and no header is ever
/// logged. Requests in flight when the client is destroyed are dropped without waiting for them.
class CurlHttpClient final : public Engine::HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Send(Engine::HttpRequest request, std::function<void(const Engine::HttpResponse&)> done) override;
    int InFlight() const override;
    void AwaitAnswers(double seconds) override;

private:
    class Worker;
    std::shared_ptr<Worker> worker;
};

/// Whether a request may carry a bearer token: only to a loopback host, or over https.
bool MayCarrySecret(const std::string& url);

}  // namespace Net
