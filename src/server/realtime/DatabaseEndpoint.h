#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "server/http/Upgrade.h"
#include "server/realtime/DatabaseFeed.h"
#include "server/realtime/DatabaseService.h"

namespace Server {

class Accounts;
class Database;
class Metrics;

struct DatabaseEndpointSettings {
    DatabaseSettings database;
    /// A link that brings nothing, not even the answer to a ping, for this long is dropped; pings go out at half of it.
    std::chrono::milliseconds silence{6000};
    std::size_t maxConnections = 20'000;
    std::size_t maxQueuedBytes = std::size_t{1} << 20;
};

/// The realtime database's WebSocket endpoint at /database/v1, beside the room service's. A connection logs in with
/// the backend's bearer token on its upgrade request, then signs in anonymously with its device key. The tree lives on
/// the server's network thread and is written through to the store, one change after another, by a writer of its own;
/// each write is kept only where no other server's came before it unseen, and the feed brings the others' changes.
class DatabaseEndpoint : public Upgrades, private DatabaseKeeper {
public:
    /// Reads the tree from the store.
    DatabaseEndpoint(Accounts& accounts, Database& store, const Clock& clock, const DatabaseEndpointSettings& settings);
    ~DatabaseEndpoint() override;

    /// The network thread's executor, on which the store's answers come back, and the feed that tells the servers on
    /// the same store of one another's changes; without one, the feed is of this process alone. Where the store is
    /// `shared` with other servers, the tree also looks at it every second for what no feed brought. Call before the
    /// first connection.
    void Start(boost::asio::any_io_executor executor, std::unique_ptr<DatabaseFeed> given = nullptr,
               bool shared = false);
    /// The server's name among those on the store, and this run of it, by which the store holds the writes that its
    /// links set to run on their end. Call before `Start`, which runs those that an earlier run of it left.
    void HoldAs(std::string node, std::string run);
    /// Runs the writes that the links of the run of a server that ended held, unless another server took them first.
    void CarryOutFor(const std::string& ended, const std::string& endedRun);
    /// Ends the writer and the feed, whose threads post to the network thread: call before its context goes.
    void Stop();
    /// Writes each top-level member of `tree` over what the store holds, before the first connection.
    void Seed(const Engine::JsonValue& tree);

    std::string_view Path() const override;
    std::string Authorize(const Request& request) override;
    void Take(boost::beast::tcp_stream stream, UpgradeRequest request, std::string player) override;
    void Take(TlsStream stream, UpgradeRequest request, std::string player) override;

    DatabaseService& Service() { return service; }
    /// Where the changes that the store refuses are counted.
    void CountIn(Metrics& metrics) { this->metrics = &metrics; }
    std::size_t OpenConnections() const { return service.Connections(); }

    struct Shared {
        DatabaseService& service;
        DatabaseEndpointSettings settings;
    };

private:
    void Keep(DatabaseChange change, std::function<void(DatabaseKept)> done) override;
    void CatchUp(std::int64_t after, std::function<void(DatabaseCatchUp)> done) override;
    void Hold(std::uint64_t link, const std::vector<HeldWrite>& writes, std::function<void()> done) override;
    /// Takes from the store the writes that runs of `ended` held, `endedRun`'s or, with `others`, every other run's,
    /// and runs them.
    void Claim(const std::string& ended, const std::string& endedRun, bool others);
    void LookLater();

    Accounts& accounts;
    Database& store;
    DatabaseEndpointSettings settings;
    DatabaseService service;
    std::shared_ptr<Shared> shared;
    Metrics* metrics = nullptr;
    boost::asio::any_io_executor network;
    /// One thread, so that the store keeps the changes in the order the tree took them.
    boost::asio::thread_pool writer{1};
    std::unique_ptr<DatabaseFeed> feed;
    /// Where other servers share the store: a change whose number the feed lost is found at the next look.
    std::optional<boost::asio::steady_timer> looking;
    std::string node;
    std::string run;
    /// On the writer's thread: the last read of the store's changes failed.
    bool readFailing = false;
};

}  // namespace Server
