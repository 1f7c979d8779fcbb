#include "server/realtime/DatabaseEndpoint.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <deque>

#include "engine/base/Log.h"
#include "server/backend/Accounts.h"
#include "server/http/Router.h"
#include "server/store/Database.h"

namespace Server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

namespace {

/// One player's WebSocket. Reads one frame at a time and hands it to the database; writes what the service sends,
/// in order, one frame at a time.
template <class Stream>
class Socket : public DatabaseOutlet, public std::enable_shared_from_this<Socket<Stream>> {
public:
    Socket(std::shared_ptr<DatabaseEndpoint::Shared> shared, Stream stream)
        : shared(std::move(shared)), ws(std::move(stream)) {}

    void Start(UpgradeRequest request, std::string player) {
        websocket::stream_base::timeout timeout{};
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = shared->settings.silence;
        timeout.keep_alive_pings = true;
        ws.set_option(timeout);
        ws.set_option(websocket::stream_base::decorator(
            [](websocket::response_type& response) { response.set(beast::http::field::server, "ulvaro-server"); }));
        ws.read_message_max(Wire::Database::kMaxFrameBytes);
        ws.text(true);
        auto held = std::make_shared<UpgradeRequest>(std::move(request));
        ws.async_accept(*held, [self = this->shared_from_this(), held,
                                player = std::move(player)](beast::error_code error) mutable {
            if (error)
                return;
            if (self->shared->service.Connections() >= self->shared->settings.maxConnections) {
                Engine::Log::Warning("Database: refused a connection over the limit");
                return self->ws.async_close(websocket::close_code::try_again_later, [self](beast::error_code) {});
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
            Engine::Log::Warning("Database: cut off a connection that does not read");
            queue.clear();
            queuedBytes = 0;
            return Cut("reads too slowly");
        }
        queue.push_back(std::move(frame));
        if (!writing)
            Write();
    }

    void Cut(std::string_view) override {
        if (closing)
            return;
        closing = true;
        if (!writing)
            Close();
    }

private:
    void Read() {
        ws.async_read(buffer, [self = this->shared_from_this()](beast::error_code error, std::size_t) {
            if (error)
                return self->Finish();
            if (!self->closing) {
                const auto data = self->buffer.cdata();
                const std::string_view frame(static_cast<const char*>(data.data()), data.size());
                self->shared->service.Receive(self->id, self->ws.got_text() ? frame : std::string_view("\x01"));
            }
            self->buffer.consume(self->buffer.size());
            self->Read();
        });
    }

    void Write() {
        writing = true;
        ws.async_write(boost::asio::buffer(*queue.front()),
                       [self = this->shared_from_this()](beast::error_code error, std::size_t) {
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
        ws.async_close(websocket::close_code::policy_error, [self = this->shared_from_this()](beast::error_code) {});
    }

    /// The read ended: the link closed, failed or fell silent.
    void Finish() {
        closing = true;
        if (id != 0)
            shared->service.Closed(id);
        id = 0;
    }

    std::shared_ptr<DatabaseEndpoint::Shared> shared;
    websocket::stream<Stream> ws;
    beast::flat_buffer buffer;
    std::deque<std::shared_ptr<const std::string>> queue;
    std::size_t queuedBytes = 0;
    bool writing = false;
    bool closing = false;
    DatabaseService::ConnectionId id = 0;
};

}  // namespace

DatabaseEndpoint::DatabaseEndpoint(Accounts& accounts, Database& store, const Clock& clock,
                                   const DatabaseEndpointSettings& settings)
    : accounts(accounts),
      store(store),
      settings(settings),
      service(clock, *this, settings.database),
      shared(std::make_shared<Shared>(Shared{.service = service, .settings = settings})) {
    store.Read([&](Sql& sql) { DatabaseService::LoadFrom(sql, service); });
}

DatabaseEndpoint::~DatabaseEndpoint() {
    writer.join();
}

void DatabaseEndpoint::Start(boost::asio::any_io_executor executor) {
    network = std::move(executor);
}

void DatabaseEndpoint::Seed(const Engine::JsonValue& tree) {
    if (!tree.IsObject())
        throw Wire::Invalid("seed", "not an object");
    Wire::Database::CheckValue(tree, 0);
    for (const auto& [key, value] : tree.AsObject()) {
        const Wire::Database::Path path{key};
        service.Plant(path, value);
        const DatabaseChange change{.path = path, .value = service.ValueAt(path)};
        store.Transact([&](Sql& sql) { DatabaseService::KeepIn(sql, change); });
    }
}

void DatabaseEndpoint::Keep(DatabaseChange change, std::function<void(bool kept)> done) {
    boost::asio::post(writer, [this, change = std::move(change), done = std::move(done)]() mutable {
        bool kept = true;
        try {
            store.Transact([&](Sql& sql) { DatabaseService::KeepIn(sql, change); });
        } catch (const std::exception& failure) {
            Engine::Log::Error(std::string("Database: a change was not kept: ") + failure.what());
            kept = false;
        }
        boost::asio::post(network, [done = std::move(done), kept] { done(kept); });
    });
}

std::string_view DatabaseEndpoint::Path() const {
    return Wire::Database::kPath;
}

std::string DatabaseEndpoint::Authorize(const Request& request) {
    return accounts.Authenticate(request);
}

void DatabaseEndpoint::Take(beast::tcp_stream stream, UpgradeRequest request, std::string player) {
    std::make_shared<Socket<beast::tcp_stream>>(shared, std::move(stream))
        ->Start(std::move(request), std::move(player));
}

void DatabaseEndpoint::Take(TlsStream stream, UpgradeRequest request, std::string player) {
    std::make_shared<Socket<TlsStream>>(shared, std::move(stream))->Start(std::move(request), std::move(player));
}

}  // namespace Server
