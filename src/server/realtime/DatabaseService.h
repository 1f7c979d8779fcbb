#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/Clock.h"
#include "wire/Database.h"

namespace Server {

class Sql;

/// Where the database's messages to one connection go. Every call comes on the service's own thread.
class DatabaseOutlet {
public:
    virtual ~DatabaseOutlet() = default;
    virtual void Send(std::shared_ptr<const std::string> frame) = 0;
    /// Ends the connection; the owner then calls `DatabaseService::Closed`.
    virtual void Cut(std::string_view reason) = 0;
};

/// One change to the tree as the store keeps it: the value now at the path, null where it was removed.
struct DatabaseChange {
    Wire::Database::Path path;
    Engine::JsonValue value;
};

/// Keeps the tree's changes in the store, in the order they are given, and calls `done` on the service's thread with
/// whether they were kept.
class DatabaseKeeper {
public:
    virtual ~DatabaseKeeper() = default;
    virtual void Keep(DatabaseChange change, std::function<void(bool kept)> done) = 0;
};

struct DatabaseSettings {
    std::size_t maxListenersPerConnection = 1000;
    std::size_t maxOnDisconnectPerConnection = 100;
};

/// The realtime database: one tree of JSON values that signed-in connections read, write, query and listen to.
///
/// Everything runs on one thread. A write changes the tree at once; the change events of every listener it touches,
/// the writer's own among them, are sent before the write's answer, which waits for the store to keep it. What a
/// connection set to run on its disconnect runs when `Closed` is called for it, whatever the cause.
///
/// Rules: every request but the sign-in needs one. players/(uid) is read and written by that uid alone; lobby is open
/// to anyone signed in; leaderboards may be read by anyone signed in and an entry written only below the writer's uid.
class DatabaseService {
public:
    using ConnectionId = std::uint64_t;

    DatabaseService(const Clock& clock, DatabaseKeeper& keeper, DatabaseSettings settings = {});
    ~DatabaseService();
    DatabaseService(const DatabaseService&) = delete;
    DatabaseService& operator=(const DatabaseService&) = delete;

    /// Sets a value without rules, events or keeping, as the store held it or a seed gives it.
    void Plant(const Wire::Database::Path& path, const Engine::JsonValue& value);

    ConnectionId Open(DatabaseOutlet& outlet, std::string player);
    void Receive(ConnectionId id, std::string_view frame);
    /// The connection is gone: its on-disconnect writes run and its listeners end.
    void Closed(ConnectionId id);

    /// The value at a path, null where there is none.
    Engine::JsonValue ValueAt(const Wire::Database::Path& path) const;
    std::size_t Connections() const { return connections.size(); }
    std::size_t Listeners() const { return listenerCount; }

    /// The uid that a device key signs in as: the same for the same key, and telling nothing of it.
    static std::string UidOf(std::string_view deviceKey);

    /// The tree as the store keeps it: one row for each value that is no object, by its path.
    static void KeepIn(Sql& sql, const DatabaseChange& change);
    static void LoadFrom(Sql& sql, DatabaseService& service);

    struct Node;
    struct Connection;
    struct Listener;

private:
    void Handle(Connection& connection, Wire::Database::Request& request);
    /// Writes `value` (null removes) at the path, tells the listeners, and answers when it is kept.
    void Write(Wire::Database::Path path, Engine::JsonValue value, ConnectionId answerTo,
               std::optional<std::int64_t> id);
    void Tell(Listener& listener, bool always);
    void Send(Connection& connection, const Engine::JsonValue& message);
    void Refuse(Connection& connection, std::string_view op, int code, std::string_view message,
                std::optional<std::int64_t> id);
    void Drop(Listener* listener);

    const Clock& clock;
    DatabaseKeeper& keeper;
    DatabaseSettings settings;
    std::unique_ptr<Node> root;
    ConnectionId nextConnection = 1;
    std::unordered_map<ConnectionId, std::unique_ptr<Connection>> connections;
    /// The listeners by the text of their path, so that a write finds those at, above and below it.
    std::multimap<std::string, Listener*> byPath;
    std::size_t listenerCount = 0;
};

}  // namespace Server
