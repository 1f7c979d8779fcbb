/*
 * Runs one WebSocket at a time, plain or over TLS, on a network thread of its own. Public calls
 * only post work to that thread, so the connection's data needs no locks, and calls from one
 * thread take effect in the order made. A connection goes through name lookup, TCP connect, TLS
 * where asked for, and the upgrade; then it reads without pause and writes queued texts one by
 * one. Messages and the closing reach the receiver on the network thread, marked with the
 * generation given to `Open`.
 */
#include "net/WebSocketLink.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Net {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

// Splits an address into host, port and path: after the scheme, "host:8080/a" gives "host", "8080"
// and "/a". A missing port becomes 443 for wss and 80 for ws, and a missing path becomes "/".
// Throws where the scheme is another one or the host is empty.
WebSocketAddress WebSocketAddress::Parse(const std::string& url, std::string_view service) {
    WebSocketAddress address;
    std::string_view rest = url;
    if (rest.starts_with("wss://")) {
        address.secure = true;
        rest.remove_prefix(6);
    } else if (rest.starts_with("ws://")) {
        rest.remove_prefix(5);
    } else {
        throw std::runtime_error("The address of " + std::string(service) + " is not ws:// or wss://");
    }
    const std::size_t slash = rest.find('/');
    const std::string_view authority = rest.substr(0, slash);
    address.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos && authority.find(']') == std::string_view::npos) {
        address.host = std::string(authority.substr(0, colon));
        address.port = std::string(authority.substr(colon + 1));
    } else {
        address.host = std::string(authority);
        address.port = address.secure ? "443" : "80";
    }
    // The resolver and the check for clear-text hosts work with the bare address, so "[::1]"
    // becomes "::1".
    if (address.host.starts_with('[') && address.host.ends_with(']'))
        address.host = address.host.substr(1, address.host.size() - 2);
    if (address.host.empty())
        throw std::runtime_error("The address of " + std::string(service) + " names no host");
    return address;
}

// Names other than "localhost" are not looked up; they fail to parse as an address and count as
// not loopback.
bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost")
        return true;
    boost::system::error_code error;
    const auto address = boost::asio::ip::make_address(host, error);
    return !error && address.is_loopback();
}

std::string WebSocketUrlOf(const std::string& root, std::string_view path) {
    std::string base = root;
    // The path brings its own slash, so those at the root's end would double it. An http root
    // turns into ws and an https one into wss; any other root keeps its scheme, which `Parse` then
    // accepts or refuses.
    while (base.ends_with('/'))
        base.pop_back();
    if (base.starts_with("https://"))
        return "wss://" + base.substr(8) + std::string(path);
    if (base.starts_with("http://"))
        return "ws://" + base.substr(7) + std::string(path);
    return base + std::string(path);
}

/// The network thread, its context and the one link it holds at a time.
class WebSocketWorker::Impl {
public:
    Impl(WebSocketSettings settings, WebSocketReceiver receiver)
        : settings(std::move(settings)),
          receiver(std::move(receiver)),
          guard(boost::asio::make_work_guard(io)),
          thread([this] { io.run(); }) {}

    ~Impl() {
        // `stop` makes `run` return without working off what is still queued, so a link open at
        // this point may end without its closing being reported. The join guarantees that the
        // receiver is not called after the destructor.
        guard.reset();
        io.stop();
        thread.join();
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void Open(WebSocketAddress address, std::string token, std::string first, std::uint64_t generation) {
        boost::asio::post(io, [this, address = std::move(address), token = std::move(token), first = std::move(first),
                               generation]() mutable {
            // The old link is asked to close before it is let go. Its pending handlers keep it
            // alive until it is done, and it reports its end under its own generation, not the new
            // one.
            if (session)
                session->Close();
            session.reset();
            if (address.secure)
                StartSession<SecureSocket>(std::move(address), std::move(token), std::move(first), generation);
            else
                StartSession<PlainSocket>(std::move(address), std::move(token), std::move(first), generation);
        });
    }

    void Send(std::string text) {
        // A text sent while there is no session is dropped.
        boost::asio::post(io, [this, text = std::move(text)]() mutable {
            if (session)
                session->Send(std::move(text));
        });
    }

    void Close() {
        boost::asio::post(io, [this] {
            if (session)
                session->Close();
        });
    }

    /// One connection; every call on the network thread.
    class Session {
    public:
        virtual ~Session() = default;
        virtual void Send(std::string text) = 0;
        virtual void Close() = 0;
    };

private:
    using PlainSocket = websocket::stream<beast::tcp_stream>;
    using SecureSocket = websocket::stream<boost::asio::ssl::stream<beast::tcp_stream>>;

    // One connection over either kind of socket. Each asynchronous step holds a shared pointer to
    // the link, so it lives until its last handler has run, even after the worker has let it go.
    // `open` is set once the upgrade is done, `writing` while a write is under way, `closing` once
    // a close is asked for, and `closed` once the end has been reported.
    template <class Socket>
    class Link : public Session, public std::enable_shared_from_this<Link<Socket>> {
    public:
        Link(Impl& worker, std::uint64_t generation) : worker(worker), generation(generation) {}

        template <class... Layers>
        void Make(Layers&&... layers) {
            socket.emplace(std::forward<Layers>(layers)...);
        }

        void Start(WebSocketAddress address, const std::string& token, std::string first) {
            host = address.host;
            path = address.path;
            this->token = token;
            // Queued before the link is open, so that it is the first text out, ahead of whatever
            // `Send` adds while the connection is being made.
            if (!first.empty())
                pending.push_back(std::move(first));
            // One deadline for the steps up to the finished upgrade; it is not renewed between
            // them.
            beast::get_lowest_layer(*socket).expires_after(worker.settings.connectTimeout);
            resolver.emplace(worker.io);
            resolver->async_resolve(
                address.host, address.port,
                [self = this->shared_from_this()](beast::error_code error, tcp::resolver::results_type results) {
                    if (error)
                        return self->Fail("The server's name does not resolve");
                    beast::get_lowest_layer(*self->socket)
                        .async_connect(results, [self](beast::error_code failed, const tcp::endpoint&) {
                            if (failed)
                                return self->Fail("The server does not answer");
                            // Small messages should leave at once rather than be gathered. The
                            // link works without the option, so a failure to set it is ignored.
                            beast::error_code ignored;
                            beast::get_lowest_layer(*self->socket).socket().set_option(tcp::no_delay(true), ignored);
                            self->Secure();
                        });
                });
        }

        void Send(std::string text) override {
            if (closed)
                return;
            // Before the upgrade, or during a write, the text only joins the queue; the handler
            // that finishes that step sends it on.
            pending.push_back(std::move(text));
            if (open && !writing)
                Write();
        }

        // Before the link is open there is nobody to say goodbye to, so the socket is closed at
        // once. During a write the closing waits for the write's handler, which then skips the
        // texts still queued. Otherwise it starts now. A second call does nothing.
        void Close() override {
            if (closed || closing)
                return;
            closing = true;
            if (!open)
                return Fail("Closed");
            if (!writing)
                SendClose();
        }

    private:
        void Secure() {
            if constexpr (std::is_same_v<Socket, SecureSocket>) {
                auto& tls = socket->next_layer();
                // Names the host in the TLS greeting, so that a server with several names can pick
                // the right certificate.
                if (!SSL_set_tlsext_host_name(tls.native_handle(), host.c_str()))
                    return Fail("TLS does not start");
                // A valid chain alone would let any certified server pass; this also requires the
                // certificate to be for this host.
                tls.set_verify_callback(boost::asio::ssl::host_name_verification(host));
                tls.async_handshake(boost::asio::ssl::stream_base::client,
                                    [self = this->shared_from_this()](beast::error_code error) {
                                        if (error)
                                            return self->Fail(kUntrustedCertificate);
                                        self->Upgrade();
                                    });
            } else {
                Upgrade();
            }
        }

        void Upgrade() {
            socket->set_option(websocket::stream_base::decorator([token = token](websocket::request_type& request) {
                request.set(beast::http::field::user_agent, "ulvaro");
                if (!token.empty())
                    request.set(beast::http::field::authorization, "Bearer " + token);
            }));
            // The decorator holds its own copy for the request, so the member has done its work.
            token.clear();
            // A longer message makes the read fail, which ends the link.
            socket->read_message_max(worker.settings.maxFrameBytes);
            socket->async_handshake(host, path, [self = this->shared_from_this()](beast::error_code error) {
                if (error)
                    return self->Fail("The server refused the link to " + self->worker.settings.service);
                // The WebSocket's own timeouts take over here. Left running, the connect deadline
                // would cut a healthy link.
                beast::get_lowest_layer(*self->socket).expires_never();
                websocket::stream_base::timeout timeout{};
                timeout.handshake_timeout = self->worker.settings.connectTimeout;
                timeout.idle_timeout = self->worker.settings.silence;
                timeout.keep_alive_pings = true;
                self->socket->set_option(timeout);
                self->socket->text(true);
                self->open = true;
                if (self->closing)
                    return self->SendClose();
                self->Read();
                if (!self->pending.empty())
                    self->Write();
            });
        }

        void Read() {
            socket->async_read(buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                if (error)
                    return self->Fail(self->closing ? "Closed" : "The link to the server dropped");
                if (!self->closed)
                    self->worker.receiver.message(self->generation, beast::buffers_to_string(self->buffer.data()));
                // Cleared before the next read, which would otherwise append its message to this
                // one. Only one read is ever pending.
                self->buffer.consume(self->buffer.size());
                self->Read();
            });
        }

        // The stream allows one write at a time, which `writing` ensures. The buffer merely points
        // to the text, so that stays at the front of the queue until the handler removes it;
        // adding to the back of a deque does not move it.
        void Write() {
            writing = true;
            socket->async_write(boost::asio::buffer(pending.front()),
                                [self = this->shared_from_this()](beast::error_code error, std::size_t) {
                                    self->writing = false;
                                    if (error)
                                        return self->Fail("The link to the server dropped");
                                    self->pending.pop_front();
                                    if (self->closing)
                                        return self->SendClose();
                                    if (!self->pending.empty())
                                        self->Write();
                                });
        }

        void SendClose() {
            // The handler ignores the error, since the link is over whether or not the server
            // answered the close.
            socket->async_close(websocket::close_code::normal,
                                [self = this->shared_from_this()](beast::error_code) { self->Fail("Closed"); });
        }

        // Every ending comes through here, the wanted ones too. Closing the socket makes pending
        // operations fail and call this again, so `closed` is set first and the receiver is told
        // just once. No message is passed on after that.
        void Fail(std::string reason) {
            if (closed)
                return;
            closed = true;
            open = false;
            pending.clear();
            beast::error_code ignored;
            beast::get_lowest_layer(*socket).socket().close(ignored);
            worker.receiver.closed(generation, std::move(reason));
        }

        Impl& worker;
        std::uint64_t generation;
        std::optional<Socket> socket;
        std::optional<tcp::resolver> resolver;
        beast::flat_buffer buffer;
        std::deque<std::string> pending;
        std::string host;
        std::string path;
        std::string token;
        bool open = false;
        bool writing = false;
        bool closing = false;
        bool closed = false;
    };

    template <class Socket>
    void StartSession(WebSocketAddress address, std::string token, std::string first, std::uint64_t generation) {
        auto link = std::make_shared<Link<Socket>>(*this, generation);
        if constexpr (std::is_same_v<Socket, SecureSocket>) {
            // Made for the first secure link and kept for later ones, so the authorities are
            // loaded once. A worker that only uses ws never loads them.
            if (!tls) {
                tls.emplace(boost::asio::ssl::context::tls_client);
                settings.transport.ApplyTrust(tls->native_handle());
                tls->set_verify_mode(boost::asio::ssl::verify_peer);
            }
            link->Make(io, *tls);
        } else {
            link->Make(io);
        }
        // `Start` needs the socket from `Make`, and a shared pointer that already owns the link,
        // as its handlers take their own from it.
        link->Start(std::move(address), std::move(token), std::move(first));
        session = link;
    }

    WebSocketSettings settings;
    WebSocketReceiver receiver;
    boost::asio::io_context io;
    // Keeps `run` from returning while there is no connection and so nothing to do.
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> guard;
    std::optional<boost::asio::ssl::context> tls;
    /// Only the network thread touches it.
    std::shared_ptr<Session> session;
    // Declared last, so that the thread starts when the members it uses already exist.
    std::thread thread;
};

WebSocketWorker::WebSocketWorker(WebSocketSettings settings, WebSocketReceiver receiver)
    : impl(std::make_unique<Impl>(std::move(settings), std::move(receiver))) {}

// Defined here because destroying the pointer needs the full `Impl`, which the header only
// declares.
WebSocketWorker::~WebSocketWorker() = default;

// Returns before anything has happened on the network; the outcome comes through the receiver.
void WebSocketWorker::Open(WebSocketAddress address, std::string token, std::string first, std::uint64_t generation) {
    impl->Open(std::move(address), std::move(token), std::move(first), generation);
}

void WebSocketWorker::Send(std::string text) {
    impl->Send(std::move(text));
}

void WebSocketWorker::Close() {
    impl->Close();
}

}  // namespace Net
