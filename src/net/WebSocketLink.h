#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "net/Transport.h"

namespace Net {

/// A ws:// or wss:// address taken apart.
struct WebSocketAddress {
    bool secure = false;
    std::string host;
    std::string port;
    std::string path;

    /// Throws `std::runtime_error`, naming `service`, for an address that is not ws:// or wss:// or names no host.
    static WebSocketAddress Parse(const std::string& url, std::string_view service);
};

/// Whether a host name or address is this machine.
bool IsLoopbackHost(const std::string& host);

/// The address of a service at `path` on a server whose root is `root` (http://host:port or https://...).
std::string WebSocketUrlOf(const std::string& root, std::string_view path);

struct WebSocketSettings {
    /// For the connection and the WebSocket handshake together.
    std::chrono::milliseconds connectTimeout{5000};
    /// A link that brings nothing, not even the answer to a ping, for this long is dropped; pings go at half of it.
    std::chrono::milliseconds silence{6000};
    std::size_t maxFrameBytes = std::size_t{64} << 10;
    /// Names the service in what the link reports, such as "the room service".
    std::string service;
    /// Whom a secure link trusts: the same as the game's plain requests.
    TransportPolicy transport;
};

/// What a link hears, told on the network thread. `generation` is the one given to `Open`.
struct WebSocketReceiver {
    std::function<void(std::uint64_t generation, const std::string& text)> message;
    /// Once for each opened link, whatever ended it, with a reason for a person.
    std::function<void(std::uint64_t generation, std::string reason)> closed;
};

/// One WebSocket at a time, on a network thread of its own, for a service client of the game's. The bearer token goes
/// with the upgrade request; a secure link checks the server's certificate and name against the transport policy's
/// authorities. Text frames go out in the order sent, one at a time. The receiver is told of nothing once this is
/// destroyed.
class WebSocketWorker {
public:
    WebSocketWorker(WebSocketSettings settings, WebSocketReceiver receiver);
    ~WebSocketWorker();
    WebSocketWorker(const WebSocketWorker&) = delete;
    WebSocketWorker& operator=(const WebSocketWorker&) = delete;

    /// Drops the link open now, if any, and opens one to `address`; `first`, unless empty, goes before anything sent.
    void Open(WebSocketAddress address, std::string token, std::string first, std::uint64_t generation);
    void Send(std::string text);
    /// Closes the link cleanly, after what was sent before.
    void Close();

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Net
