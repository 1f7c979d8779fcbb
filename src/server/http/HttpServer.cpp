#include "server/http/HttpServer.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <optional>

#include "engine/base/Log.h"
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

/// One client's connection: reads a request, answers it, and reads the next while the client keeps it alive. `Stream`
/// is a plain TCP stream on loopback, and TLS over it elsewhere.
template <class Stream>
class Connection : public std::enable_shared_from_this<Connection<Stream>> {
public:
    template <class... Layers>
    Connection(std::shared_ptr<HttpServer::State> state, Layers&&... layers)
        : stream(std::forward<Layers>(layers)...), state(std::move(state)) {
        ++this->state->open;
    }
    ~Connection() { --state->open; }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start() {
        if constexpr (std::is_same_v<Stream, TlsStream>) {
            Lowest(stream).expires_after(state->limits.idleTimeout);
            stream.async_handshake(boost::asio::ssl::stream_base::server,
                                   [self = this->shared_from_this()](beast::error_code error) {
                                       if (!error)
                                           self->Read();
                                   });
        } else {
            Read();
        }
    }

private:
    using std::enable_shared_from_this<Connection<Stream>>::shared_from_this;

    void Read() {
        parser.emplace();
        parser->body_limit(state->limits.maxBodyBytes);
        parser->header_limit(static_cast<std::uint32_t>(state->limits.maxHeaderBytes));
        Lowest(stream).expires_after(state->limits.idleTimeout);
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
        const tcp::endpoint remote = Lowest(stream).socket().remote_endpoint(error);

        Request request{.method = std::string(message.method_string()),
                        .path = std::string(target.substr(0, question)),
                        .query = question == std::string_view::npos ? "" : std::string(target.substr(question + 1)),
                        .authorization = std::string(message[http::field::authorization]),
                        .ifMatch = std::string(message[http::field::if_match]),
                        .body = message.body(),
                        .remote = error ? "" : remote.address().to_string(),
                        .fromLoopback = !error && remote.address().is_loopback()};
        if (beast::websocket::is_upgrade(message)) {
            for (Upgrades* upgrades : state->upgrades) {
                if (request.path == upgrades->Path())
                    return Upgrade(*upgrades, std::move(request), std::move(message));
            }
        }
        const bool keepAlive = message.keep_alive();
        boost::asio::post(
            state->workers, [self = shared_from_this(), request = std::move(request), started, keepAlive] {
                Reply reply = self->state->router.Handle(request);
                const auto micros =
                    std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                        .count();
                Engine::Log::Info(request.method + " " + request.path + " " + std::to_string(reply.status) + " " +
                                  std::to_string(micros) + " us");
                boost::asio::post(self->stream.get_executor(), [self, reply = std::move(reply), keepAlive] {
                    self->Send(static_cast<http::status>(reply.status), reply.contentType, reply.body,
                               keepAlive && !self->state->stopping);
                });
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
            Engine::Log::Info("GET " + request.path + " upgrade " +
                              std::to_string(player.empty() ? refusal.status : 101));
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
        const Wire::Backend::ErrorReply body{.code = code, .error = std::string(reason)};
        Send(status, "application/json", body.Write().Dump(), false);
    }

    void Send(http::status status, const std::string& type, std::string body, bool keepAlive) {
        auto reply = std::make_shared<http::response<http::string_body>>(status, 11);
        reply->set(http::field::server, "ulvaro-server");
        reply->set(http::field::content_type, type);
        reply->keep_alive(keepAlive);
        reply->body() = std::move(body);
        reply->prepare_payload();
        http::async_write(stream, *reply,
                          [self = shared_from_this(), reply, keepAlive](beast::error_code error, std::size_t) {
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
};

}  // namespace

HttpServer::HttpServer(boost::asio::io_context& io, boost::asio::thread_pool& workers, const Router& router,
                       Limits limits, const tcp::endpoint& endpoint, std::unique_ptr<boost::asio::ssl::context> tls)
    : acceptor(io), state(std::make_shared<State>(router, workers, limits)), tls(std::move(tls)) {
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
}

void HttpServer::Accept() {
    acceptor.async_accept([this, state = state, tls = tls.get()](beast::error_code error, tcp::socket socket) {
        if (state->stopping)
            return;
        if (!error) {
            beast::error_code ignored;
            if (state->open >= state->limits.maxConnections) {
                socket.close(ignored);
                Accept();
                return;
            }
            // Small frames go at once: a listener's value that waited for the acknowledgement of the one before it
            // would come up to the peer's delayed acknowledgement late.
            socket.set_option(tcp::no_delay(true), ignored);
            if (tls) {
                std::make_shared<Connection<TlsStream>>(state, std::move(socket), *tls)->Start();
            } else {
                std::make_shared<Connection<beast::tcp_stream>>(state, std::move(socket))->Start();
            }
        }
        Accept();
    });
}

}  // namespace Server
