#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/Clock.h"
#include "wire/Database.h"

namespace Server {

class Sql;
class GameInvitations;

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
    /// The listeners of one account over all its links; the game holds a few.
    std::size_t maxListenersPerAccount = 200;
    /// The links that one account holds at once; the game holds one an installation.
    std::size_t maxLinksPerAccount = 8;
    std::size_t maxOnDisconnectPerConnection = 100;
    /// What one account may keep in the tree: its own players/(uid), each of its board entries, each lobby room that it
    /// made, and how many rooms it has made that stand.
    std::size_t maxPlayerBytes = std::size_t{64} << 10;
    std::size_t maxEntryBytes = 1024;
    std::size_t maxRoomBytes = std::size_t{16} << 10;
    std::size_t maxRoomsPerAccount = 4;
    std::size_t maxLobbyEntriesPerAccount = 16;
};

/// The realtime database: one tree of JSON values that signed-in connections read, write, query and listen to.
///
/// Everything runs on one thread. Writes are kept one after another: each is checked against the tree as the store
/// holds it, given to the store, and only once the store has taken it does it change the tree and reach the
/// listeners, the writer's own among them, before the write's answer. A write that the store refuses is seen by
/// nobody. A connection's requests are handled in their order: what comes after its write waits for that write. What a
/// connection set to run on its disconnect runs when `Closed` is called for it, whatever the cause.
///
/// Rules: every request but the sign-in needs one. players/(uid) is read and written by that uid alone; lobby is read
/// by anyone signed in and its rooms written by their members, as far as the rooms need; leaderboards may be read by
/// anyone signed in, and an entry, leaderboards/(board)/.../(uid), written whole by the uid that is its key alone.
class DatabaseService {
public:
    using ConnectionId = std::uint64_t;

    DatabaseService(const Clock& clock, DatabaseKeeper& keeper, DatabaseSettings settings = {});
    ~DatabaseService();
    DatabaseService(const DatabaseService&) = delete;
    DatabaseService& operator=(const DatabaseService&) = delete;

    /// Sets a value without rules, events or keeping, as the store held it or a seed gives it.
    void Plant(const Wire::Database::Path& path, const Engine::JsonValue& value);

    /// Where a game that the lobby's rooms declare is made known to the room service, so that only the room's members
    /// join it. Without it, a declaration invites nobody.
    void UseInvitations(GameInvitations* invitations) { this->invitations = invitations; }

    ConnectionId Open(DatabaseOutlet& outlet, std::string player);
    /// Whether the account may open one more link.
    bool MayOpen(const std::string& player) const;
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

    /// Requests that may wait behind a connection's write before the connection is cut off.
    static constexpr std::size_t kMaxWaiting = 256;

    struct Node;
    struct Connection;
    struct Listener;
    /// What the lobby's room records do not say and their rules need: who made a room, and who last asked its members
    /// to confirm. Kept while the room's record is there.
    struct RoomFacts {
        std::string maker;
        std::string asker;
    };

private:
    /// A write waiting for its turn with the store.
    struct Job {
        ConnectionId answerTo = 0;
        std::string uid;
        std::string player;
        std::string op;
        std::optional<std::int64_t> id;
        Wire::Database::Path path;
        Engine::JsonValue value;
        /// An on-disconnect write, whose rules were checked when it was set.
        bool checked = false;
    };

    void Handle(Connection& connection, Wire::Database::Request& request);
    /// Queues a write (null removes) of the path, answered when it is kept.
    void Write(Job job);
    /// Starts the next queued write where none is with the store.
    void Pump();
    void Finish(const Job& job, const Engine::JsonValue& value, bool kept);
    /// The tree takes a kept write and the listeners that it touches hear of it.
    void Apply(const Job& job, const Engine::JsonValue& value);
    void Note(const Job& job);
    /// The connection's write is done: what waited behind it is handled now.
    void Release(ConnectionId id);
    void Tell(Listener& listener, bool always);
    /// Tells each listener the answer to its question where it changed, or `always`.
    void TellAll(std::span<Listener*> listeners, bool always);
    /// Whether a change at `written`, below or above the listener, may change its answer.
    bool MayChange(const Listener& listener, const Wire::Database::Path& written) const;
    /// Whether the tree, with `value` at `path`, still holds no more of the writer's than its quotas allow.
    bool WithinQuota(const std::string& uid, const Wire::Database::Path& path, const Engine::JsonValue& value) const;
    /// Keeps what a query's answer held, for `MayChange`.
    void Remember(Listener& listener, const Engine::JsonValue& answer) const;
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
    std::deque<Job> jobs;
    bool keeping = false;
    bool pumping = false;
    std::unordered_map<std::string, RoomFacts> roomFacts;
    /// Who made each entry of the open part of the lobby that stands, since the start.
    std::unordered_map<std::string, std::string> lobbyMakers;
    GameInvitations* invitations = nullptr;
};

}  // namespace Server
