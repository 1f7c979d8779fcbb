#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/services/Database.h"
#include "net/Arrivals.h"
#include "net/Transport.h"
#include "net/WebSocketLink.h"
#include "wire/Database.h"

namespace Net {

struct DatabaseLimits {
    std::chrono::milliseconds connectTimeout{5000};
    /// A link that brings nothing, not even the answer to a ping, for this long is dropped.
    std::chrono::milliseconds silence{6000};
    /// Where the link may go in the clear, and whom it trusts over wss.
    TransportPolicy transport;
};

/// The realtime database over one WebSocket, on a network thread of its own. The backend's token goes with the
/// upgrade request, only to a loopback host or over wss; the anonymous account's device key goes only in the sign-in
/// and is never logged. Every request is checked as the server checks it before it goes, and every message of the
/// server's is read with the same checks on the network thread; one that does not read is dropped and logged. All
/// calls come from one thread, the one that calls `Service`.
class DatabaseLink final : public Engine::DatabaseService {
public:
    /// `url` such as ws://127.0.0.1:47300/database/v1; `token` gives the login's token at each connection, and
    /// `deviceKey` the key of this installation's anonymous account.
    DatabaseLink(std::string url, std::function<std::string()> token, std::function<std::string()> deviceKey,
                 const DatabaseLimits& limits = {});
    ~DatabaseLink() override;
    DatabaseLink(const DatabaseLink&) = delete;
    DatabaseLink& operator=(const DatabaseLink&) = delete;

    void GoOnline() override;
    void GoOffline() override;
    bool IsOnline() const override { return online; }
    void SignInAnonymously(Engine::DatabaseDone done) override;
    std::string Uid() const override { return uid; }
    void Get(const std::string& path, const std::optional<Engine::DatabaseQuery>& query,
             Engine::DatabaseDone done) override;
    void Set(const std::string& path, const Engine::JsonValue& value, Engine::DatabaseDone done) override;
    void Remove(const std::string& path, Engine::DatabaseDone done) override;
    ListenerId Listen(const std::string& path, const std::optional<Engine::DatabaseQuery>& query,
                      std::function<void(const Engine::DatabaseSnapshot&)> changed) override;
    void Unlisten(ListenerId id) override;
    void OnDisconnectSet(const std::string& path, const Engine::JsonValue& value, Engine::DatabaseDone done) override;
    void OnDisconnectRemove(const std::string& path, Engine::DatabaseDone done) override;
    void CancelOnDisconnect(const std::string& path, Engine::DatabaseDone done) override;
    void Service() override;

private:
    using Queue = Arrivals<Wire::Database::Answer>;

    struct Pending {
        std::uint64_t generation = 0;
        /// The path's last key, for the snapshot of a read.
        std::string key;
        Engine::DatabaseDone done;
    };
    struct Listening {
        std::string path;
        std::optional<Engine::DatabaseQuery> query;
        std::function<void(const Engine::DatabaseSnapshot&)> changed;
    };

    /// Sends a request built by `make` (which may throw `Wire::Invalid`), or ends it faulted at the next `Service`.
    void Request(const std::function<Wire::Database::RequestBody()>& make, std::string key, Engine::DatabaseDone done);
    void Fail(Engine::DatabaseDone done, std::string error);
    void SendListen(ListenerId id, const Listening& listening);
    void Deliver(const Queue::Arrival& arrival);

    std::string url;
    std::function<std::string()> token;
    std::function<std::string()> deviceKey;
    DatabaseLimits limits;

    bool online = false;
    bool signedIn = false;
    std::string uid;
    std::uint64_t generation = 0;
    std::int64_t nextRequest = 1;
    ListenerId nextListener = 1;
    std::map<std::int64_t, Pending> pending;
    std::map<ListenerId, Listening> listeners;
    /// Requests that ended before they went out, told at the next `Service`.
    std::deque<std::function<void()>> ended;

    std::unique_ptr<Queue> arrivals;
    std::unique_ptr<WebSocketWorker> worker;
};

/// The database's address on a server whose root is `root` (http://host:port or https://...).
std::string DatabaseUrlOf(const std::string& root);

}  // namespace Net
