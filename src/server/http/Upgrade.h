#pragma once

#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include <string>
#include <string_view>

namespace Server {

struct Request;

using TlsStream = boost::asio::ssl::stream<boost::beast::tcp_stream>;
using UpgradeRequest = boost::beast::http::request<boost::beast::http::string_body>;

/// Takes over the connections whose request asks to become a WebSocket at its path. The HTTP server reads the request,
/// has it authorized on a worker, answers a refusal itself, and otherwise hands the connection over on its own thread.
class Upgrades {
public:
    virtual ~Upgrades() = default;

    virtual std::string_view Path() const = 0;
    /// Runs on a worker, and may wait for the store. Gives the player whom the request's token names; throws `Refusal`.
    virtual std::string Authorize(const Request& request) = 0;
    virtual void Take(boost::beast::tcp_stream stream, UpgradeRequest request, std::string player) = 0;
    virtual void Take(TlsStream stream, UpgradeRequest request, std::string player) = 0;
};

}  // namespace Server
