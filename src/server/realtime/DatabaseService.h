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
#include "server/realtime/GameInvitations.h"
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

/// One change to the tree as the store keeps it: the value now at the path, null where it was removed; who wrote it;
/// and the number of the store's last change that the writer's tree held, which the change must follow.
struct DatabaseChange {
    Wire::Database::Path path;
    Engine::JsonValue value;
    std::string uid;
    std::string player;
    std::int64_t after = 0;
};

/// What the store kept after a given change: the changes in their order, each with its number, or the whole tree where
/// the store no longer holds them all; and the number of the store's last change.
struct DatabaseCatchUp {
    struct Numbered {
        std::int64_t number = 0;
        DatabaseChange change;
    };
    std::vector<Numbered> changes;
    /// The tree's rows, by path, where the changes could not be given.
    std::optional<std::vector<std::pair<std::string, Engine::JsonValue>>> whole;
    /// With the whole tree: the kept changes of the lobby's rooms, in their order, which tell who made, filled and
    /// asked each room, and the games that they declared.
    std::vector<Numbered> lobby;
    /// With the whole tree: the account that made each standing entry and room of the lobby, by its path.
    std::vector<std::pair<std::string, std::string>> makers;
    std::int64_t last = 0;
};

/// What the store made of a change: kept as its change number `number`, refused because another change that bears on it
/// came first (the tree is behind the store), or not kept at all. A change kept after others that bear on nothing it
/// was judged by gives those others too, `before`, in their order: the tree takes them first.
struct DatabaseKept {
    enum class Outcome { Kept, Behind, Failed };
    Outcome outcome = Outcome::Failed;
    std::int64_t number = 0;
    std::vector<DatabaseCatchUp::Numbered> before;
};

/// A write that a link set to run on its end, as the store holds it for the link: run by the server that closes the
/// link, or by a survivor of a server that ended without closing it. A null value removes.
struct HeldWrite {
    Wire::Database::Path path;
    Engine::JsonValue value;
    std::string uid;
    std::string player;
};

/// Keeps the tree's changes in the store, one at a time, and reads back what other servers on the same store kept.
/// Both call `done` on the service's thread.
class DatabaseKeeper {
public:
    virtual ~DatabaseKeeper() = default;
    /// Keeps the change only where the store's last change is still `change.after`.
    virtual void Keep(DatabaseChange change, std::function<void(DatabaseKept)> done) = 0;
    virtual void CatchUp(std::int64_t after, std::function<void(DatabaseCatchUp)> done) = 0;
    /// Holds the writes that the link's end is to run, in place of those held for it before; none forgets them. Calls
    /// `done`, where there is one, on the service's thread once they are held or could not be. A keeper of one
    /// process, whose links all end with it, need hold nothing.
    virtual void Hold(std::uint64_t /*link*/, const std::vector<HeldWrite>& /*writes*/, std::function<void()> done) {
        if (const std::function<void()> held = std::move(done))
            held();
    }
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
    /// join it. Without it, a declaration invites nobody. It takes the games declared in what the tree read before.
    void UseInvitations(GameInvitations* given);
    /// Calls `then` once the tree holds every change that the store held when it was asked, or once the store could not
    /// be read: another server may have kept a declaration of a game that this one has not heard of yet.
    void Fresh(std::function<void()> then);

    ConnectionId Open(DatabaseOutlet& outlet, std::string player);
    /// Whether the account may open one more link.
    bool MayOpen(const std::string& player) const;
    void Receive(ConnectionId id, std::string_view frame);
    /// The connection is gone: its on-disconnect writes run and its listeners end.
    void Closed(ConnectionId id);

    /// Another server on the store kept the change numbered `number`: the tree reads what it lacks from the store.
    void Heard(std::int64_t number);
    /// The store may hold changes that the tree lacks (a feed that may have lost some came back): it reads them.
    void Look();
    /// The number of the store's last change that the tree holds.
    std::int64_t Version() const { return version; }

    /// Runs, in their order, the writes that links of a server that ended held for their end.
    void CarryOut(std::vector<HeldWrite> writes);

    /// The value at a path, null where there is none.
    Engine::JsonValue ValueAt(const Wire::Database::Path& path) const;
    std::size_t Connections() const { return connections.size(); }
    std::size_t Listeners() const { return listenerCount; }

    /// The uid that a device key signs in as: the same for the same key, and telling nothing of it.
    static std::string UidOf(std::string_view deviceKey);

    /// The tree as the store keeps it: one row for each value that is no object, by its path.
    static void KeepIn(Sql& sql, const DatabaseChange& change);
    /// Keeps the change as the store's next, where its last is still `change.after` or what the store kept after that
    /// bears on nothing the change was judged by; else the store is left as it was. The store's writers take turns.
    static DatabaseKept KeepIf(Sql& sql, const DatabaseChange& change);
    /// Whether a change kept first may alter how a later write is judged: the rules and quotas that the write meets.
    static bool Bears(const DatabaseChange& first, const DatabaseChange& write);
    /// Keeps the change as the store's next whatever came before it, and gives its number.
    static std::int64_t KeepNext(Sql& sql, const DatabaseChange& change);
    static DatabaseCatchUp ReadSince(Sql& sql, std::int64_t after);
    /// Replaces the service's tree with the store's.
    static void LoadFrom(Sql& sql, DatabaseService& service);

    /// Changes that the store keeps for the servers that fall behind; one further behind reads the whole tree.
    static constexpr std::int64_t kKeptChanges = 10'000;
    /// Changes read back at a time.
    static constexpr std::int64_t kCatchUpBatch = 500;
    /// How often a write may find that another server's change that bears on it came first before it is refused.
    static constexpr int kMaxBehind = 50;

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
        /// The accounts of the uids that made the room or came into it, whichever server they wrote through.
        std::unordered_map<std::string, std::string> players;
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
        /// How often the store found the tree behind it when given this write.
        int behind = 0;
        /// The tree read what the store kept since this write came, so that it is refused by nothing older.
        bool fresh = false;
        /// The last write of a link's end, once done with, lets the store forget what the link held.
        std::optional<ConnectionId> forget;
    };

    void Handle(Connection& connection, Wire::Database::Request& request);
    /// Queues a write (null removes) of the path, answered when it is kept.
    void Write(Job job);
    /// Starts the next queued write where none is with the store.
    void Pump();
    /// The job is done with, kept or refused.
    void Done(const Job& job);
    /// Holds in the store what the connection's end is to run, and answers the request once it is held: what the link
    /// asks next waits for it.
    void HoldFor(Connection& connection, std::optional<std::int64_t> id);
    void Finish(Job job, const Engine::JsonValue& value, DatabaseKept kept);
    /// The tree takes what the store kept after it.
    void Caught(DatabaseCatchUp caught, std::uint64_t read);
    /// The tree takes the changes that follow its own in turn, and their listeners hear of them.
    void Take(std::vector<DatabaseCatchUp::Numbered>& changes);
    /// The tree takes the whole of the store's, and each listener whose answer that changes hears of it.
    void Replace(const std::vector<std::pair<std::string, Engine::JsonValue>>& rows, std::int64_t last,
                 const std::vector<DatabaseCatchUp::Numbered>& lobby,
                 const std::vector<std::pair<std::string, std::string>>& makers);
    /// What the tree read whole does not say of the lobby's rooms that stand: who made them, came into them and last
    /// asked them, and the games that they declared, from the changes that the store kept.
    void Recall(const std::vector<DatabaseCatchUp::Numbered>& lobby);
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
    /// A write or a catching up is with the store.
    bool keeping = false;
    /// The store's last change that the tree holds, and whether the store is known to hold later ones.
    std::int64_t version = 0;
    bool behind = false;
    bool pumping = false;
    std::unordered_map<std::string, RoomFacts> roomFacts;
    /// Who made each entry of the open part of the lobby that stands, since the start.
    std::unordered_map<std::string, std::string> lobbyMakers;
    GameInvitations* invitations = nullptr;
    /// Declarations recalled before the invitations were given.
    std::vector<std::pair<std::string, GameInvitations::Invitation>> recalled;
    /// Catch-ups started, and those waiting for one that starts after they asked.
    std::uint64_t reads = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> freshWaiters;
};

}  // namespace Server
