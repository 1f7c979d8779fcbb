#include "server/http/HttpServer.h"

#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <optional>

#include "engine/base/Log.h"
#include "server/http/Router.h"
#include "wire/Backend.h"

namespace Server {

namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
namespace Code = Wire::Backend::Code;

namespace {

/// One client's connection: reads a request, answers it, and reads the next while the client keeps it alive.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, std::shared_ptr<HttpServer::State> state)
        : stream(std::move(socket)), state(std::move(state)) {
        ++this->state->open;
    }
    ~Connection() { --state->open; }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start() { Read(); }

private:
    void Read() {
        parser.emplace();
        parser->body_limit(state->limits.maxBodyBytes);
        parser->header_limit(static_cast<std::uint32_t>(state->limits.maxHeaderBytes));
        stream.expires_after(state->limits.idleTimeout);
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
        http::request<http::string_body> message = parser->release();
        const std::string_view target = message.target();
        const std::size_t question = target.find('?');
        const tcp::endpoint remote = stream.socket().remote_endpoint(error);

        Request request{.method = std::string(message.method_string()),
                        .path = std::string(target.substr(0, question)),
                        .query = question == std::string_view::npos ? "" : std::string(target.substr(question + 1)),
                        .authorization = std::string(message[http::field::authorization]),
                        .ifMatch = std::string(message[http::field::if_match]),
                        .body = std::move(message.body()),
                        .remote = error ? "" : remote.address().to_string(),
                        .fromLoopback = !error && remote.address().is_loopback()};
        const Reply reply = state->router.Handle(request);

        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
        Engine::Log::Info(request.method + " " + request.path + " " + std::to_string(reply.status) + " " +
                          std::to_string(micros) + " us");
        Send(static_cast<http::status>(reply.status), reply.contentType, reply.body,
             message.keep_alive() && !state->stopping);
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
        beast::error_code ignored;
        stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
    }

    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::shared_ptr<HttpServer::State> state;
};

}  // namespace

HttpServer::HttpServer(boost::asio::io_context& io, const Router& router, Limits limits, const tcp::endpoint& endpoint)
    : acceptor(io), state(std::make_shared<State>(State{.router = router, .limits = limits})) {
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
    acceptor.async_accept([this, state = state](beast::error_code error, tcp::socket socket) {
        if (state->stopping)
            return;
        if (!error) {
            if (state->open >= state->limits.maxConnections) {
                beast::error_code ignored;
                socket.close(ignored);
            } else {
                std::make_shared<Connection>(std::move(socket), state)->Start();
            }
        }
        Accept();
    });
}

}  // namespace Server
