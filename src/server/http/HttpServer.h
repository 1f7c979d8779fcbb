#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Server {

class Metrics;
class Router;
class Upgrades;
struct Request;

struct Limits {
    std::size_t maxBodyBytes = std::size_t{4} << 20;
    /// The most that a request without a valid token may send as its body.
    std::size_t maxAnonymousBodyBytes = std::size_t{8} << 10;
    std::size_t maxHeaderBytes = std::size_t{16} << 10;
    int maxConnections = 2000;
    /// The connections that one client address may hold at once.
    int maxConnectionsPerAddress = 256;
    /// A connection that sends nothing for this long is closed.
    std::chrono::seconds idleTimeout{60};
    /// Once a request has begun, its headers must be in within this; over TLS, where a wait cannot see the first
    /// byte, this is also how long a connection may wait between requests.
    std::chrono::seconds headerTimeout{10};
    /// A body must arrive at this rate at least, after a grace of `headerTimeout`.
    std::size_t minBodyBytesPerSecond = std::size_t{32} << 10;
    /// The addresses of the proxies in front, whose word on the client's address is taken: a PROXY header, or else
    /// `X-Forwarded-For`. With none, the connection's own address is the client's, and only then is a client on this
    /// machine trusted as one.
    std::vector<std::string> trustedProxies;
};

/// Where the connections of each client address are counted together with those of other servers, so that
/// `maxConnectionsPerAddress` holds for all of them at once.
class SharedLinkCount {
public:
    enum class Admission {
        Refused,
        /// Let in and counted: released once when it closes.
        Counted,
        /// Let in uncounted, since the count could not be reached: this server's own count still holds it.
        Uncounted,
    };

    virtual ~SharedLinkCount() = default;
    /// Whether `address` may hold one more connection, given `limit` across the servers; `done` may be called on any
    /// thread.
    virtual void Admit(const std::string& address, int limit, std::function<void(Admission)> done) = 0;
    virtual void Release(const std::string& address) = 0;
};

/// HTTP/1.1 with keep-alive on one port. Each request is read whole within the limits on the network thread, handed to
/// the router on a worker, where it may wait for the store, and answered back on the network thread; one that breaks a
/// limit is refused with its status and the connection closed. Requests that only ask (GET and HEAD) take one of a few
/// lanes of the workers, as many as the store's reads at once or the server's cores, and at least two: the requests of
/// one lane run one after the other on one worker, without waking another for each, and each goes to the lane with the
/// fewest waiting, so that a slow one holds up only those that came behind it in its lane.
class HttpServer {
public:
    /// With `tls`, every connection speaks TLS.
    HttpServer(boost::asio::io_context& io, boost::asio::thread_pool& workers, const Router& router,
               const Limits& limits, const boost::asio::ip::tcp::endpoint& endpoint,
               std::unique_ptr<boost::asio::ssl::context> tls = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    unsigned short Port() const;
    /// Takes no more connections; those open finish the request they are in and close.
    void Stop();
    /// From now on every answer closes its connection, so that the callers' next requests go where a balancer sends
    /// them; for a server that drains.
    void CloseAfterEachAnswer() { state->closing = true; }
    /// The requests read whose answers are not yet written whole.
    int Answering() const { return state->answering; }

    /// Hands the requests to become a WebSocket at its path to `upgrades`, which must outlive the server's thread. Each
    /// endpoint is handed over once, under its own path.
    void HandUpgrades(Upgrades& upgrades) { state->upgrades.push_back(&upgrades); }
    /// Whether a request bears a token that the server knows; asked on a worker before a body larger than
    /// `maxAnonymousBodyBytes` is read. Without it, no body may be larger.
    void CheckTokensWith(std::function<bool(const Request&)> check) { state->knowsToken = std::move(check); }
    /// Sizes the lanes of the requests that only ask to a store that serves `reads` at once, before the first
    /// connection: as many lanes as that, or as the server's cores, and at least two.
    void ReadsAtOnce(std::size_t reads);
    /// Counts every request answered there, before the first connection.
    void CountIn(Metrics& metrics) { state->metrics = &metrics; }
    /// Counts each address's connections with the other servers' too, before the first connection; null stops it,
    /// once the network's thread has stopped, before the count goes.
    void CountLinksAcross(SharedLinkCount* count) { state->shared = count; }

    int OpenConnections() const { return state->open; }
    /// When the last request arrived, or the server started.
    std::chrono::steady_clock::time_point LastRequest() const { return state->lastRequest; }

    /// A lane of the workers: the requests that wait in it, run one after another by one worker at a time, and how
    /// many are in it, the one that runs among them. It holds nothing of the workers, which may go before it.
    struct Lane {
        std::mutex mutex;
        std::deque<std::function<void()>> queue;
        bool running = false;
        std::atomic<int> waiting = 0;
    };

    /// What the connections share with the server, and may outlive it by a moment.
    struct State {
        State(const Router& router, boost::asio::thread_pool& workers, Limits limits);
        const Router& router;
        boost::asio::thread_pool& workers;
        std::deque<Lane> lanes;
        Limits limits;
        std::vector<Upgrades*> upgrades;
        std::function<bool(const Request&)> knowsToken;
        Metrics* metrics = nullptr;
        SharedLinkCount* shared = nullptr;
        std::atomic<int> open = 0;
        /// The connections open from each address.
        std::mutex openFromMutex;
        std::unordered_map<std::string, int> openFrom;
        bool stopping = false;
        std::atomic<bool> closing = false;
        std::atomic<int> answering = 0;
        std::chrono::steady_clock::time_point lastRequest = std::chrono::steady_clock::now();
    };

private:
    void Accept();
    /// After a failed accept (out of descriptors, say), waits longer each time before the next.
    void AcceptLater();

    boost::asio::ip::tcp::acceptor acceptor;
    boost::asio::steady_timer acceptPause;
    std::chrono::milliseconds acceptDelay{0};
    std::shared_ptr<State> state;
    std::unique_ptr<boost::asio::ssl::context> tls;
};

}  // namespace Server
