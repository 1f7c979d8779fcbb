#pragma once

#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Log.h"
#include "server/http/Upgrade.h"

namespace Server {

/// One player's WebSocket to a service of the server's. Reads one frame at a time and hands it to the service; writes
/// what the service sends, in order, one frame at a time, and cuts off a player that reads too slowly. Every call comes
/// on the server's network thread.
///
/// `Binding` ties it to its service: `Binding::Outlet`, the service's outlet, which this implements;
/// `Binding::Shared`, what every socket of the endpoint shares, with the `service` (`Connections`, `MayOpen`, `Open`,
/// `Closed`)
/// and its `settings` (`silence`, `maxConnections`, `maxQueuedBytes`); `Id`, a connection's; `kMaxFrameBytes`; `kName`
/// for the log; and `Receive`, which hands a frame to the service.
template <class Binding, class Stream>
class ServiceSocket : public Binding::Outlet, public std::enable_shared_from_this<ServiceSocket<Binding, Stream>> {
public:
    using Id = typename Binding::Id;

    ServiceSocket(std::shared_ptr<typename Binding::Shared> shared, Stream stream)
        : shared(std::move(shared)), ws(std::move(stream)) {}
    /// A link still open when the network stops ends with the server.
    ~ServiceSocket() override {
        if (id != 0)
            Ended("server stop");
    }

    void Start(UpgradeRequest request, std::string player) {
        namespace websocket = boost::beast::websocket;
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = shared->settings.silence;
        timeout.keep_alive_pings = true;
        ws.set_option(timeout);
        ws.set_option(websocket::stream_base::decorator([](websocket::response_type& response) {
            response.set(boost::beast::http::field::server, "ulvaro-server");
        }));
        ws.read_message_max(Binding::kMaxFrameBytes);
        ws.text(true);
        auto held = std::make_shared<UpgradeRequest>(std::move(request));
        ws.async_accept(*held, [self = this->shared_from_this(), held,
                                player = std::move(player)](boost::beast::error_code error) mutable {
            if (error)
                return;
            if (self->shared->service.Connections() >= self->shared->settings.maxConnections) {
                Engine::Log::Warning(std::string(Binding::kName) + ": refused a connection over the limit");
                return self->ws.async_close(websocket::close_code::try_again_later,
                                            [self](boost::beast::error_code) {});
            }
            if (!self->shared->service.MayOpen(player)) {
                Engine::Log::Warning(std::string(Binding::kName) + ": refused a link over its account's share");
                return self->ws.async_close(websocket::close_code::policy_error, [self](boost::beast::error_code) {});
            }
            self->id = self->shared->service.Open(*self, std::move(player));
            self->Read();
        });
    }

    void Send(std::shared_ptr<const std::string> frame) override {
        if (closing)
            return;
        queuedBytes += frame->size();
        if (queuedBytes > shared->settings.maxQueuedBytes) {
            Engine::Log::Warning(std::string(Binding::kName) + ": cut off a connection that does not read");
            queue.clear();
            queuedBytes = 0;
            return Cut("reads too slowly");
        }
        queue.push_back(std::move(frame));
        if (!writing)
            Write();
    }

    void Cut(std::string_view reason) override {
        if (closing)
            return;
        if (cutFor.empty())
            cutFor = "cut: " + std::string(reason);
        closing = true;
        if (!writing)
            Close();
    }

private:
    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
            if (error)
                return self->Finish(error);
            if (!self->closing) {
                const auto data = self->buffer.cdata();
                const std::string_view frame(static_cast<const char*>(data.data()), data.size());
                // A binary frame reads as no message at all.
                Binding::Receive(self->shared->service, self->id,
                                 self->ws.got_text() ? frame : std::string_view("\x01"));
            }
            self->buffer.consume(self->buffer.size());
            self->Read();
        });
    }

    void Write() {
        writing = true;
        ws.async_write(boost::asio::buffer(*queue.front()),
                       [self = this->shared_from_this()](boost::beast::error_code error, std::size_t) {
                           self->writing = false;
                           if (error) {
                               self->queue.clear();
                               self->queuedBytes = 0;
                               self->closing = true;
                               return;
                           }
                           self->queuedBytes -= self->queue.front()->size();
                           self->queue.pop_front();
                           if (!self->queue.empty())
                               self->Write();
                           else if (self->closing)
                               self->Close();
                       });
    }

    void Close() {
        ws.async_close(boost::beast::websocket::close_code::policy_error,
                       [self = this->shared_from_this()](boost::beast::error_code) {});
    }

    /// The read ended: the link closed, failed or fell silent.
    void Finish(boost::beast::error_code error) {
        closing = true;
        if (id == 0)
            return;
        if (!cutFor.empty())
            Ended(cutFor);
        else if (error == boost::beast::websocket::error::closed || error == boost::asio::error::eof)
            Ended("closed by the player");
        else if (error == boost::beast::error::timeout)
            Ended("silent");
        else if (error == boost::asio::error::operation_aborted)
            Ended("server stop");
        else
            Ended("dropped: " + error.message());
        shared->service.Closed(id);
        id = 0;
    }

    void Ended(const std::string& reason) const {
        Engine::Log::Info(std::string(Binding::kName) + ": link " + std::to_string(id) + " ended: " + reason);
    }

    std::shared_ptr<typename Binding::Shared> shared;
    boost::beast::websocket::stream<Stream> ws;
    boost::beast::flat_buffer buffer;
    std::deque<std::shared_ptr<const std::string>> queue;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool closing = false;
    /// Why the server cut the link, where it did.
    std::string cutFor;
    Id id = 0;
};

}  // namespace Server
