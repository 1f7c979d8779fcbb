#pragma once

#include <memory>

#include "engine/services/Http.h"
#include "net/Transport.h"

namespace Net {

struct HttpLimits {
    long connectSeconds = 5;
    long totalSeconds = 15;
    std::size_t maxAnswerBytes = std::size_t{4} << 20;
    TransportPolicy transport;
};

/// Plain requests on a network thread of their own. An answer past its size limit, a time-out or a refused connection
/// fails the request; nothing is tried again. Nothing goes over plain http to another machine: such a request fails
/// before a byte is sent. Secure requests trust what the transport policy trusts, and no header is ever logged.
/// Requests in flight when the client is destroyed are dropped without waiting for them.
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

/// Whether a request may go, secrets and all, under the default policy: over https, or to this machine.
bool MayCarrySecret(const std::string& url);

}  // namespace Net
