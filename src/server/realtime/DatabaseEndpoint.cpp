#include "server/realtime/DatabaseEndpoint.h"

#include <boost/asio/post.hpp>

#include "engine/base/Log.h"
#include "server/backend/Accounts.h"
#include "server/http/Metrics.h"
#include "server/http/Router.h"
#include "server/realtime/ServiceSocket.h"
#include "server/store/Database.h"

namespace Server {

namespace beast = boost::beast;

namespace {

struct DatabaseBinding {
    using Outlet = DatabaseOutlet;
    using Shared = DatabaseEndpoint::Shared;
    using Id = DatabaseService::ConnectionId;
    static constexpr std::size_t kMaxFrameBytes = Wire::Database::kMaxFrameBytes;
    static constexpr std::string_view kName = "Database";

    static void Receive(DatabaseService& service, Id id, std::string_view frame) { service.Receive(id, frame); }
};

template <class Stream>
using DatabaseSocket = ServiceSocket<DatabaseBinding, Stream>;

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
            if (metrics)
                metrics->StoreFailed();
            kept = false;
        }
        boost::asio::post(network, [done = std::move(done), kept] { done(kept); });
    });
}

std::string_view DatabaseEndpoint::Path() const {
    return Wire::Database::kPath;
}

std::string DatabaseEndpoint::Authorize(const Request& request) {
    return accounts.Logins().Authenticate(request);
}

void DatabaseEndpoint::Take(beast::tcp_stream stream, UpgradeRequest request, std::string player) {
    std::make_shared<DatabaseSocket<beast::tcp_stream>>(shared, std::move(stream))
        ->Start(std::move(request), std::move(player));
}

void DatabaseEndpoint::Take(TlsStream stream, UpgradeRequest request, std::string player) {
    std::make_shared<DatabaseSocket<TlsStream>>(shared, std::move(stream))
        ->Start(std::move(request), std::move(player));
}

}  // namespace Server
