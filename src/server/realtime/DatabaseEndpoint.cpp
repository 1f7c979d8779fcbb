/*
 * Joins the realtime tree, which is touched on the network thread alone once started, to a store
 * that blocks. The service asks for a write, a catch-up or a held set; each request becomes a job
 * on the one-thread writer, which runs the transaction and posts the answer back to the network
 * executor. News of changes comes the other way, from the feed and a timer, and only makes the
 * service read again. Names must be set before the start, and the writer must be drained before
 * the feed goes.
 */
#include "server/realtime/DatabaseEndpoint.h"

#include <boost/asio/post.hpp>

#include <utility>

#include "engine/base/Log.h"
#include "server/Secrets.h"
#include "server/backend/Accounts.h"
#include "server/http/Metrics.h"
#include "server/http/Router.h"
#include "server/realtime/ServiceSocket.h"
#include "server/store/Database.h"

namespace Server {

namespace beast = boost::beast;

namespace {

constexpr std::chrono::seconds kLookEvery{1};

}  // namespace

namespace {

// What the socket template needs to know of this service, fixed at compile time, so that plain and
// TLS streams share one definition.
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
      shared(std::make_shared<Shared>(Shared{.service = service, .settings = settings})),
      run(Secrets::MakeHexId(8)) {
    // Reads on the constructing thread, not through `CatchUp`, whose answer would need the
    // executor that only `Start` gives.
    store.Read([&](Sql& sql) { DatabaseService::LoadFrom(sql, service); });
}

DatabaseEndpoint::~DatabaseEndpoint() {
    // The feed, `node` and `run` are declared after the writer and so destroyed before it, while
    // its jobs still use them: the jobs must end first.
    Stop();
}

void DatabaseEndpoint::Start(boost::asio::any_io_executor executor, std::unique_ptr<DatabaseFeed> given, bool shared) {
    network = std::move(executor);
    if (shared) {
        looking.emplace(network);
        LookLater();
    }
    feed = given ? std::move(given) : std::make_unique<InProcessDatabaseFeed>();
    // Numbers may arrive on any thread, so they are posted to the one that owns the tree. 0 always
    // leads to a read; another number does so only when it is above the tree's version.
    feed->Listen([this](std::int64_t number) {
        boost::asio::post(network, [this, number] {
            if (number == 0)
                service.Look();
            else
                service.Heard(number);
        });
    });
    // What this server's earlier runs left for their links' ends.
    Claim(node, run, true);
}

void DatabaseEndpoint::HoldAs(std::string node, std::string run) {
    this->node = std::move(node);
    this->run = std::move(run);
}

// This server's current run is passed over, since its links still live and their writes would run
// too early. An earlier run under the same name is still claimed.
void DatabaseEndpoint::CarryOutFor(const std::string& ended, const std::string& endedRun) {
    if (ended == node && endedRun == run)
        return;
    Claim(ended, endedRun, false);
}

// Replaces the link's whole set in one transaction: a link that held three writes and now holds
// two leaves places 0 and 1. An empty list just forgets the link. The writes are copied, as the
// caller's list may be gone when the job runs.
void DatabaseEndpoint::Hold(std::uint64_t link, const std::vector<HeldWrite>& writes, std::function<void()> done) {
    boost::asio::post(writer, [this, link, writes, done = std::move(done)]() mutable {
        try {
            store.Transact([&](Sql& sql) {
                const auto id = static_cast<std::int64_t>(link);
                sql.Execute("DELETE FROM realtime_held_write WHERE node = ? AND run = ? AND link = ?", {node, run, id});
                for (std::size_t place = 0; place < writes.size(); ++place) {
                    const HeldWrite& write = writes[place];
                    sql.Execute(
                        "INSERT INTO realtime_held_write (node, run, link, place, path, value, uid, player)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        {node, run, id, static_cast<std::int64_t>(place), Wire::Database::WritePath(write.path),
                         write.value.Dump(), write.uid, write.player});
                }
            });
        } catch (const std::exception& failure) {
            // The link's own end still runs them; only a survivor would not.
            Engine::Log::Error(std::string("Database: the writes of a link's end were not held: ") + failure.what());
            if (metrics)
                metrics->StoreFailed();
        }
        // Called after a failure too: the connection's later requests wait until this answer
        // releases them.
        if (done)
            boost::asio::post(network, std::move(done));
    });
}

void DatabaseEndpoint::Claim(const std::string& ended, const std::string& endedRun, bool others) {
    boost::asio::post(writer, [this, ended, endedRun, others] {
        std::vector<HeldWrite> writes;
        try {
            store.Transact([&](Sql& sql) {
                writes.clear();
                const std::string_view which = others ? "node = ? AND run <> ?" : "node = ? AND run = ?";
                const std::vector<SqlRow> rows =
                    sql.Query("SELECT path, value, uid, player FROM realtime_held_write WHERE " + std::string(which) +
                                  " ORDER BY run, link, place",
                              {ended, endedRun});
                // Of two servers that take them at once, the one whose removal finds them all runs them.
                if (sql.Execute("DELETE FROM realtime_held_write WHERE " + std::string(which), {ended, endedRun}) !=
                    static_cast<std::int64_t>(rows.size()))
                    throw StoreError("taken by another server");
                for (const SqlRow& row : rows) {
                    writes.push_back(HeldWrite{.path = Wire::Database::ReadPath(AsText(row[0])),
                                               .value = Engine::JsonValue::Parse(AsText(row[1])),
                                               .uid = AsText(row[2]),
                                               .player = AsText(row[3])});
                }
            });
        } catch (const std::exception& failure) {
            Engine::Log::Warning(std::string("Database: the writes that an ended server's links held were not run: ") +
                                 failure.what());
            // The list may be filled already when the transaction fails, so leaving here keeps
            // writes from running whose removal did not succeed.
            return;
        }
        if (writes.empty())
            return;
        Engine::Log::Info("Database: running " + std::to_string(writes.size()) +
                          " writes that the links of an ended server held for their end");
        // These were judged when their links set them, so the service skips the access rules for
        // them but still applies the quotas.
        boost::asio::post(network,
                          [this, writes = std::move(writes)]() mutable { service.CarryOut(std::move(writes)); });
    });
}

// The timer fires once and is set again after each look. Looks that come during a slow read merge
// into one further read.
void DatabaseEndpoint::LookLater() {
    looking->expires_after(kLookEvery);
    looking->async_wait([this](const boost::system::error_code& error) {
        if (error)
            return;
        service.Look();
        LookLater();
    });
}

void DatabaseEndpoint::Stop() {
    // Waits for every queued job, since a job may still call `feed->Tell`; only then may the feed
    // go.
    writer.join();
    feed.reset();
    looking.reset();
}

void DatabaseEndpoint::Seed(const Engine::JsonValue& tree) {
    if (!tree.IsObject())
        throw Wire::Invalid("seed", "not an object");
    // Checks the whole tree before the first change, so an invalid seed alters nothing. After that
    // each member has its own transaction, and a failure midway leaves the earlier ones stored.
    Wire::Database::CheckValue(tree, 0);
    for (const auto& [key, value] : tree.AsObject()) {
        const Wire::Database::Path path{key};
        service.Plant(path, value);
        // Stores the value as the tree now holds it, not as given: ["a", null, "b"] becomes {"0":
        // "a", "2": "b"}, and time placeholders become times.
        const DatabaseChange change{.path = path, .value = service.ValueAt(path)};
        store.Transact([&](Sql& sql) { DatabaseService::KeepNext(sql, change); });
    }
    // The tree is the store's again, with whatever other servers wrote meanwhile.
    store.Read([&](Sql& sql) { DatabaseService::LoadFrom(sql, service); });
}

// `done` must be called whatever happens: the service starts no other write or read until it has
// the answer.
void DatabaseEndpoint::Keep(DatabaseChange change, std::function<void(DatabaseKept)> done) {
    boost::asio::post(writer, [this, change = std::move(change), done = std::move(done)]() mutable {
        DatabaseKept kept;
        try {
            store.Transact([&](Sql& sql) { kept = DatabaseService::KeepIf(sql, change); });
        } catch (const std::exception& failure) {
            Engine::Log::Error(std::string("Database: a change was not kept: ") + failure.what());
            if (metrics)
                metrics->StoreFailed();
            // Discards a result that was filled in before the transaction failed.
            kept = DatabaseKept{};
        }
        // Both are taken out before `kept` is moved into the callback.
        const bool told = kept.outcome == DatabaseKept::Outcome::Kept;
        const std::int64_t number = kept.number;
        boost::asio::post(network,
                          [done = std::move(done), kept = std::move(kept)]() mutable { done(std::move(kept)); });
        // Told after the answer is posted, so that when this server hears its own number the tree
        // has normally reached it and reads nothing.
        if (told && feed)
            feed->Tell(number);
    });
}

// Brings what follows version `after`: with 40 held and 43 the last, changes 41 to 43, or the
// whole tree if 41 is no longer kept.
void DatabaseEndpoint::CatchUp(std::int64_t after, std::function<void(DatabaseCatchUp)> done) {
    boost::asio::post(writer, [this, after, done = std::move(done)]() mutable {
        DatabaseCatchUp caught;
        caught.last = after;
        try {
            store.ReadUnasked([&](Sql& sql) { caught = DatabaseService::ReadSince(sql, after); });
            readFailing = false;
        } catch (const std::exception& failure) {
            // The next write or look reads again; an outage is told once, not at every look.
            if (!std::exchange(readFailing, true))
                Engine::Log::Error(std::string("Database: the store's changes could not be read: ") + failure.what());
            if (metrics)
                metrics->StoreFailed();
            caught = DatabaseCatchUp{};
            // With `last` equal to the tree's own version the service does not think itself
            // behind, and so does not retry at once in a loop against a failing store.
            caught.last = after;
        }
        boost::asio::post(network,
                          [done = std::move(done), caught = std::move(caught)]() mutable { done(std::move(caught)); });
    });
}

std::string_view DatabaseEndpoint::Path() const {
    return Wire::Database::kPath;
}

std::string DatabaseEndpoint::Authorize(const Request& request) {
    return accounts.Logins().Authenticate(request);
}

// The pointer made here ends with this statement, so the socket lives on only through what `Start`
// leaves holding it.
void DatabaseEndpoint::Take(beast::tcp_stream stream, UpgradeRequest request, std::string player) {
    std::make_shared<DatabaseSocket<beast::tcp_stream>>(shared, std::move(stream))
        ->Start(std::move(request), std::move(player));
}

void DatabaseEndpoint::Take(TlsStream stream, UpgradeRequest request, std::string player) {
    std::make_shared<DatabaseSocket<TlsStream>>(shared, std::move(stream))
        ->Start(std::move(request), std::move(player));
}

}  // namespace Server
