#include "server/http/HttpServer.h"

#include <boost/asio/post.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <sched.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/base/Log.h"
#include "server/Logging.h"
#include "server/http/Metrics.h"
#include "server/http/Router.h"
#include "server/http/Upgrade.h"
#include "wire/Backend.h"

namespace Server {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
namespace Code = Wire::Backend::Code;

namespace {

beast::tcp_stream& Lowest(beast::tcp_stream& stream) {
    return stream;
}
beast::tcp_stream& Lowest(TlsStream& stream) {
    return beast::get_lowest_layer(stream);
}

/// Runs what waits in `lane`, one after another, until it is empty.
void DrainLane(HttpServer::Lane& lane) {
    for (;;) {
        std::function<void()> next;
        {
            const std::scoped_lock lock(lane.mutex);
            if (lane.queue.empty()) {
                lane.running = false;
                return;
            }
            next = std::move(lane.queue.front());
            lane.queue.pop_front();
        }
        next();
    }
}

/// Queues `work` in `lane`, and has a worker run the lane where none runs it now.
void RunInLane(const std::shared_ptr<HttpServer::State>& state, HttpServer::Lane& lane, std::function<void()> work) {
    {
        const std::scoped_lock lock(lane.mutex);
        lane.queue.push_back(std::move(work));
        if (std::exchange(lane.running, true))
            return;
    }
    // The worker holds the state, and with it the lane, while it runs the lane.
    boost::asio::post(state->workers, [state, &lane] { DrainLane(lane); });
}

/// The PROXY protocol's text header is at most this long, its line end included.
constexpr std::size_t kLongestProxyHeader = 107;

bool IsTrustedProxy(const HttpServer::State& state, const std::string& address) {
    return std::ranges::find(state.limits.trustedProxies, address) != state.limits.trustedProxies.end();
}

/// The client that a PROXY line names: "PROXY TCP4 client server clientport serverport"; none for a line that does not
/// read, or for "UNKNOWN", which names nobody.
std::optional<std::string> ProxiedClient(const std::string& line) {
    std::istringstream words(line.substr(0, line.size() - 2));
    std::string proxy;
    std::string family;
    std::string client;
    words >> proxy >> family >> client;
    if (family != "TCP4" && family != "TCP6")
        return std::nullopt;
    beast::error_code error;
    const auto address = boost::asio::ip::make_address(client, error);
    if (error || address.is_v4() != (family == "TCP4"))
        return std::nullopt;
    return address.to_string();
}

/// Reads a `Transfer-Encoding` value. Only "chunked" is a coding that this server reads, and it must come last and
/// once; anything else, and a body framed both by codings and by a length, is a request that cannot be read safely.
bool TransferCodingReads(std::string_view codings, bool hasLength) {
    if (hasLength)
        return false;
    int seen = 0;
    while (!codings.empty()) {
        const std::size_t comma = codings.find(',');
        std::string_view coding = codings.substr(0, comma);
        codings = comma == std::string_view::npos ? std::string_view{} : codings.substr(comma + 1);
        while (!coding.empty() && (coding.front() == ' ' || coding.front() == '\t'))
            coding.remove_prefix(1);
        while (!coding.empty() && (coding.back() == ' ' || coding.back() == '\t'))
            coding.remove_suffix(1);
        if (coding.empty())
            continue;
        if (!beast::iequals(coding, "chunked") || seen > 0)
            return false;
        ++seen;
        if (!codings.empty() && codings.find_first_not_of(" \t,") != std::string_view::npos)
            return false;
    }
    return seen == 1;
}

/// One client's connection: reads a request, answers it, and reads the next while the client keeps it alive. `Stream`
/// is a plain TCP stream on loopback, and TLS over it elsewhere.
///
/// Each phase has a deadline of its own, so that a client that trickles bytes holds its place no longer than an honest
/// one needs: the wait for a request's first byte (`idleTimeout`), its headers (`headerTimeout`), and its body (at
/// `minBodyBytesPerSecond`). A body larger than `maxAnonymousBodyBytes` is read only for a request whose token the
/// server knows.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    template <class... Layers>
    Connection(std::shared_ptr<HttpServer::State> state, std::string address, Layers&&... layers)
        : stream(std::forward<Layers>(layers)...),
          state(std::move(state)),
          address(std::move(address)),
          idle(this->stream.get_executor()) {
        ++this->state->open;
    }
    ~Connection() {
        if (counted && state->shared)
            state->shared->Release(address);
        --state->open;
        const std::scoped_lock lock(state->openFromMutex);
        if (const auto found = state->openFrom.find(address); found != state->openFrom.end() && --found->second <= 0)
            state->openFrom.erase(found);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start() {
        if (IsTrustedProxy(*state, address))
            return ReadProxyHeader();
        AdmitAcross();
    }

private:
    using std::enable_shared_from_this<Connection<Stream>>::shared_from_this;

    /// After the proxy's header, if any: the TLS handshake, given what was read past the header, then the requests.
    void Begin() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            Lowest(stream).expires_after(state->limits.headerTimeout);
            auto handshaken = [self = this->shared_from_this()](beast::error_code error, std::size_t = 0) {
                if (!error)
                    self->Read();
            };
            if (buffer.size() == 0)
                return stream.async_handshake(boost::asio::ssl::stream_base::server, handshaken);
            auto early = std::make_shared<std::string>(beast::buffers_to_string(buffer.data()));
            buffer.consume(buffer.size());
            stream.async_handshake(
                boost::asio::ssl::stream_base::server, boost::asio::buffer(*early),
                [early, handshaken](beast::error_code error, std::size_t used) { handshaken(error, used); });
        } else {
            Read();
        }
    }

    /// A proxy named in the settings says first whose connection it passes on, in one line of the PROXY protocol's
    /// text form; a connection whose first line is something else carries no such word, and its requests may name
    /// their client in `X-Forwarded-For`.
    void ReadProxyHeader() {
        Lowest(stream).expires_after(state->limits.headerTimeout);
        // The text is read into a string of its own, whose view the read may copy.
        boost::asio::async_read_until(Lowest(stream), boost::asio::dynamic_buffer(proxyText, kLongestProxyHeader),
                                      "\r\n", [self = shared_from_this()](beast::error_code error, std::size_t length) {
                                          if (error && error != boost::asio::error::not_found)
                                              return self->Close();
                                          std::string_view rest = self->proxyText;
                                          if (!error && rest.starts_with("PROXY ")) {
                                              const std::optional<std::string> client =
                                                  ProxiedClient(std::string(rest.substr(0, length)));
                                              if (!client || !self->CountAs(*client))
                                                  return self->Close();
                                              rest.remove_prefix(length);
                                          }
                                          self->buffer.commit(boost::asio::buffer_copy(
                                              self->buffer.prepare(rest.size()), boost::asio::buffer(rest)));
                                          self->proxyText.clear();
                                          if (!self->proxied)
                                              return self->Begin();
                                          self->AdmitAcross();
                                      });
    }

    /// Asks the count that the servers share whether the client may hold one more connection, where there is one.
    void AdmitAcross() {
        if (!state->shared)
            return Begin();
        state->shared->Admit(address, state->limits.maxConnectionsPerAddress,
                             [self = shared_from_this()](SharedLinkCount::Admission admission) {
                                 boost::asio::post(self->stream.get_executor(), [self, admission] {
                                     self->counted = admission == SharedLinkCount::Admission::Counted;
                                     if (admission == SharedLinkCount::Admission::Refused)
                                         return self->Close();
                                     self->Begin();
                                 });
                             });
    }

    /// Counts the connection as the proxied client's from now on; false when that address holds its share already.
    bool CountAs(const std::string& client) {
        const std::scoped_lock lock(state->openFromMutex);
        int& fromClient = state->openFrom[client];
        if (fromClient >= state->limits.maxConnectionsPerAddress)
            return false;
        ++fromClient;
        if (const auto proxy = state->openFrom.find(address); proxy != state->openFrom.end() && --proxy->second <= 0)
            state->openFrom.erase(proxy);
        address = client;
        proxied = true;
        return true;
    }

    /// The caller's address: the connection's own, or the one its proxy named; failing both, the last address of
    /// `X-Forwarded-For` that no named proxy wrote.
    std::string ClientOf(const UpgradeRequest& message) const {
        if (proxied || !IsTrustedProxy(*state, address))
            return address;
        const std::string_view forwarded = message["X-Forwarded-For"];
        std::string_view rest = forwarded;
        while (!rest.empty()) {
            const std::size_t comma = rest.rfind(',');
            std::string_view hop = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(0, comma);
            while (!hop.empty() && hop.front() == ' ')
                hop.remove_prefix(1);
            while (!hop.empty() && hop.back() == ' ')
                hop.remove_suffix(1);
            beast::error_code error;
            const auto hopAddress = boost::asio::ip::make_address(std::string(hop), error);
            if (error)
                return address;
            if (!IsTrustedProxy(*state, hopAddress.to_string()))
                return hopAddress.to_string();
        }
        return address;
    }

    void Read() {
        parser.emplace();
        parser->body_limit(state->limits.maxBodyBytes);
        parser->header_limit(static_cast<std::uint32_t>(state->limits.maxHeaderBytes));
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            ReadHeader();
        } else {
            if (buffer.size() > 0)
                return ReadHeader();
            // The wait for the next request may be long; once a byte of it is there, the headers must follow soon.
            idle.expires_after(state->limits.idleTimeout);
            idle.async_wait([self = shared_from_this()](beast::error_code error) {
                if (!error)
                    Lowest(self->stream).socket().cancel();
            });
            Lowest(stream).socket().async_wait(tcp::socket::wait_read,
                                               [self = shared_from_this()](beast::error_code error) {
                                                   self->idle.cancel();
                                                   if (error)
                                                       return self->Close();
                                                   self->ReadHeader();
                                               });
        }
    }

    void ReadHeader() {
        Lowest(stream).expires_after(state->limits.headerTimeout);
        http::async_read_header(stream, buffer, *parser,
                                [self = shared_from_this()](beast::error_code error, std::size_t) {
                                    if (error)
                                        return self->Arrived(error);
                                    self->HeaderArrived();
                                });
    }

    void HeaderArrived() {
        const auto& header = parser->get();
        const auto codings = header.find(http::field::transfer_encoding);
        if (codings != header.end() &&
            !TransferCodingReads(codings->value(), header.find(http::field::content_length) != header.end())) {
            return Refuse(http::status::bad_request, Code::kInvalidRequest,
                          "The body's transfer coding is not read here");
        }
        const std::uint64_t declared = parser->content_length().value_or(0);
        const bool large = parser->chunked() || declared > state->limits.maxAnonymousBodyBytes;
        if (!large || parser->is_done())
            return ReadBody();
        if (!state->knowsToken || header[http::field::authorization].empty())
            return ReadAnonymousBody();
        Request asked{.authorization = std::string(header[http::field::authorization])};
        boost::asio::post(state->workers, [self = shared_from_this(), asked = std::move(asked)] {
            bool known = false;
            try {
                known = self->state->knowsToken(asked);
            } catch (const std::exception&) {
                known = false;
            }
            boost::asio::post(self->stream.get_executor(), [self, known] {
                if (known)
                    return self->ReadBody();
                self->ReadAnonymousBody();
            });
        });
    }

    /// A body from a caller whose token the server does not know is held to the small limit, and one that declares
    /// more is refused before it is sent.
    void ReadAnonymousBody() {
        if (parser->content_length().value_or(0) > state->limits.maxAnonymousBodyBytes)
            return Refuse(http::status::payload_too_large, Code::kTooLarge, "The body is too large");
        parser->body_limit(state->limits.maxAnonymousBodyBytes);
        ReadBody();
    }

    void ReadBody() {
        const std::uint64_t expected =
            parser->content_length().value_or(parser->chunked() ? state->limits.maxBodyBytes : 0);
        const auto allowed =
            std::chrono::seconds(expected / std::max<std::size_t>(state->limits.minBodyBytesPerSecond, 1));
        Lowest(stream).expires_after(state->limits.headerTimeout + allowed);
        http::async_read(stream, buffer, *parser,
                         [self = shared_from_this()](beast::error_code error, std::size_t) { self->Arrived(error); });
    }

    void Arrived(beast::error_code error) {
        if (error == http::error::body_limit) {
            return Refuse(http::status::payload_too_large, Code::kTooLarge, "The body is too large");
        }
        if (error == http::error::header_limit) {
            return Refuse(http::status::request_header_fields_too_large, Code::kTooLarge, "The headers are too large");
        }
        if (error == http::error::end_of_stream || error == beast::error::timeout ||
            error == boost::asio::error::operation_aborted || error == boost::asio::error::connection_reset) {
            return Close();
        }
        if (error)
            return Refuse(http::status::bad_request, Code::kInvalidRequest, "The request does not read");

        const auto started = std::chrono::steady_clock::now();
        state->lastRequest = started;
        UpgradeRequest message = parser->release();
        const std::string_view target = message.target();
        const std::size_t question = target.find('?');
        const std::string client = ClientOf(message);
        beast::error_code unread;
        const auto clientAddress = boost::asio::ip::make_address(client, unread);

        Request request{.method = std::string(message.method_string()),
                        .path = std::string(target.substr(0, question)),
                        .query = question == std::string_view::npos ? "" : std::string(target.substr(question + 1)),
                        .authorization = std::string(message[http::field::authorization]),
                        .ifMatch = std::string(message[http::field::if_match]),
                        .body = message.body(),
                        .remote = client,
                        // Behind a proxy, a request from this machine may come from anywhere.
                        .fromLoopback = state->limits.trustedProxies.empty() && !unread && clientAddress.is_loopback()};
        if (beast::websocket::is_upgrade(message)) {
            for (Upgrades* upgrades : state->upgrades) {
                if (request.path == upgrades->Path())
                    return Upgrade(*upgrades, std::move(request), std::move(message));
            }
        }
        const bool keepAlive = message.keep_alive();
        ++state->answering;
        if (request.method != "GET" && request.method != "HEAD") {
            boost::asio::post(state->workers, [self = shared_from_this(), request = std::move(request), started,
                                               keepAlive] { self->Answer(request, started, keepAlive); });
            return;
        }
        HttpServer::Lane* lane = &state->lanes.front();
        for (HttpServer::Lane& each : state->lanes) {
            if (each.waiting < lane->waiting)
                lane = &each;
        }
        ++lane->waiting;
        // The lane lives as long as the state, which the connection holds.
        RunInLane(state, *lane, [self = shared_from_this(), lane, request = std::move(request), started, keepAlive] {
            self->Answer(request, started, keepAlive);
            --lane->waiting;
        });
    }

    /// Has the router answer the request, on a worker, and hands the reply back to the network thread.
    void Answer(const Request& request, std::chrono::steady_clock::time_point started, bool keepAlive) {
        Reply reply = state->router.Handle(request);
        const auto took =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        if (state->metrics)
            state->metrics->Served(state->router.RouteOf(request.method, request.path), reply.status, took);
        Engine::Log::Info(LogField(request.method, 16) + " " + LogField(request.path) + " " +
                          std::to_string(reply.status) + " " + std::to_string(took.count()) + " us");
        // The body goes on whole, uncopied: a board's reply is some kilobytes.
        boost::asio::post(
            stream.get_executor(), [self = this->shared_from_this(), reply = std::move(reply), keepAlive]() mutable {
                self->Send(static_cast<http::status>(reply.status), reply.contentType, std::move(reply.body),
                           keepAlive && !self->state->stopping && !self->state->closing, true);
            });
    }

    /// Authorizes the request on a worker, then hands the connection over, or refuses it.
    void Upgrade(Upgrades& upgrades, Request request, UpgradeRequest message) {
        boost::asio::post(state->workers, [self = shared_from_this(), &upgrades, request = std::move(request),
                                           message = std::move(message)]() mutable {
            std::string player;
            Reply refusal;
            try {
                player = upgrades.Authorize(request);
            } catch (const Refusal& refused) {
                refusal = Reply::Json(Wire::Backend::ErrorReply{.code = refused.code, .error = refused.what()}.Write(),
                                      refused.status);
            } catch (const std::exception&) {
                refusal = Reply::Json(
                    Wire::Backend::ErrorReply{.code = Code::kInternal, .error = "Unavailable"}.Write(), 503);
            }
            const int status = player.empty() ? refusal.status : 101;
            if (self->state->metrics)
                self->state->metrics->Served(upgrades.Path(), status, std::chrono::microseconds(0));
            Engine::Log::Info("GET " + LogField(request.path) + " upgrade " + std::to_string(status));
            boost::asio::post(self->stream.get_executor(),
                              [self, &upgrades, player = std::move(player), refusal = std::move(refusal),
                               message = std::move(message)]() mutable {
                                  if (self->state->stopping)
                                      refusal.status = 503;
                                  if (player.empty() || self->state->stopping)
                                      return self->Send(static_cast<http::status>(refusal.status), refusal.contentType,
                                                        refusal.body, false);
                                  Lowest(self->stream).expires_never();
                                  upgrades.Take(std::move(self->stream), std::move(message), std::move(player));
                              });
        });
    }

    void Refuse(http::status status, int code, std::string_view reason) {
        if (state->metrics)
            state->metrics->Served("unread", static_cast<int>(status), std::chrono::microseconds(0));
        const Wire::Backend::ErrorReply body{.code = code, .error = std::string(reason)};
        Send(status, "application/json", body.Write().Dump(), false);
    }

    /// An answer `counted` among those that the server waits for at its stop.
    void Send(http::status status, const std::string& type, std::string body, bool keepAlive, bool counted = false) {
        auto reply = std::make_shared<http::response<http::string_body>>(status, 11);
        reply->set(http::field::server, "ulvaro-server");
        reply->set(http::field::content_type, type);
        reply->keep_alive(keepAlive);
        reply->body() = std::move(body);
        reply->prepare_payload();
        http::async_write(stream, *reply,
                          [self = shared_from_this(), reply, keepAlive, counted](beast::error_code error, std::size_t) {
                              if (counted)
                                  --self->state->answering;
                              if (error || !keepAlive)
                                  return self->Close();
                              self->Read();
                          });
    }

    void Close() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            Lowest(stream).expires_after(std::chrono::seconds(5));
            stream.async_shutdown([self = shared_from_this()](beast::error_code) {});
        } else {
            beast::error_code ignored;
            stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    Stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::shared_ptr<HttpServer::State> state;
    std::string address;
    bool proxied = false;
    /// Whether the servers' shared count holds this connection.
    bool counted = false;
    std::string proxyText;
    boost::asio::steady_timer idle;
};

}  // namespace

namespace {

/// The cores that this process may run on.
int CoresOfThisProcess() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return 1;
    return std::max(CPU_COUNT(&allowed), 1);
}

}  // namespace

HttpServer::State::State(const Router& router, boost::asio::thread_pool& workers, Limits limits)
    : router(router), workers(workers), limits(std::move(limits)) {
    for (int i = 0; i < std::max(CoresOfThisProcess(), 2); ++i)
        lanes.emplace_back();
}

void HttpServer::ReadsAtOnce(std::size_t reads) {
    while (state->lanes.size() < reads)
        state->lanes.emplace_back();
}

HttpServer::HttpServer(boost::asio::io_context& io, boost::asio::thread_pool& workers, const Router& router,
                       const Limits& limits, const tcp::endpoint& endpoint,
                       std::unique_ptr<boost::asio::ssl::context> tls)
    : acceptor(io), acceptPause(io), state(std::make_shared<State>(router, workers, limits)), tls(std::move(tls)) {
    acceptor.open(endpoint.protocol());
    acceptor.set_option(boost::asio::socket_base::reuse_address(true));
    acceptor.bind(endpoint);
    acceptor.listen(boost::asio::socket_base::max_listen_connections);
    Accept();
}

HttpServer::~HttpServer() = default;

unsigned short HttpServer::Port() const {
    return acceptor.local_endpoint().port();
}

void HttpServer::Stop() {
    state->stopping = true;
    beast::error_code ignored;
    acceptor.close(ignored);
    acceptPause.cancel();
}

void HttpServer::Accept() {
    acceptor.async_accept([this, state = state, tls = tls.get()](beast::error_code error, tcp::socket socket) {
        if (state->stopping)
            return;
        if (error) {
            // Out of descriptors or memory: trying again at once would only spin.
            return AcceptLater();
        }
        acceptDelay = std::chrono::milliseconds(0);
        beast::error_code ignored;
        const tcp::endpoint peer = socket.remote_endpoint(ignored);
        std::string address = ignored ? std::string() : peer.address().to_string();
        if (state->open >= state->limits.maxConnections) {
            socket.close(ignored);
            return Accept();
        }
        {
            const std::scoped_lock lock(state->openFromMutex);
            int& fromAddress = state->openFrom[address];
            // A proxy carries many clients; each is counted once its proxy names it.
            if (fromAddress >= state->limits.maxConnectionsPerAddress && !IsTrustedProxy(*state, address)) {
                socket.close(ignored);
                return Accept();
            }
            ++fromAddress;
        }
        // Small frames go at once: a listener's value that waited for the acknowledgement of the one before it
        // would come up to the peer's delayed acknowledgement late.
        socket.set_option(tcp::no_delay(true), ignored);
        if (tls) {
            std::make_shared<Connection<TlsStream>>(state, std::move(address), std::move(socket), *tls)->Start();
        } else {
            std::make_shared<Connection<beast::tcp_stream>>(state, std::move(address), std::move(socket))->Start();
        }
        Accept();
    });
}

void HttpServer::AcceptLater() {
    constexpr std::chrono::milliseconds kFirstPause{10};
    constexpr std::chrono::milliseconds kLongestPause{1000};
    acceptDelay = std::clamp(acceptDelay * 2, kFirstPause, kLongestPause);
    acceptPause.expires_after(acceptDelay);
    acceptPause.async_wait([this, state = state](beast::error_code error) {
        if (!error && !state->stopping)
            Accept();
    });
}

}  // namespace Server
