#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/realtime/GameInvitations.h"
#include "wire/Realtime.h"

namespace Server {

class DuelReferee;
class DuelResults;
class Searches;

/// Where the room service's messages to one connection go. Every call comes on the service's own thread.
class RoomOutlet {
public:
    virtual ~RoomOutlet() = default;
    /// One text frame, shared by every member that gets the same copy.
    virtual void Send(std::shared_ptr<const std::string> frame) = 0;
    /// Ends the connection; the owner then calls `RoomService::Closed`.
    virtual void Cut(std::string_view reason) = 0;
    /// The connection is out of its room, with the player's properties as they stand.
    virtual void LeftRoom(const Wire::Realtime::Properties& /*props*/) {}
    /// A duel in the connection's room began, or its result is reported.
    virtual void DuelRuns(bool /*running*/) {}
};

/// A room open to searches, as the nodes that share them list it.
struct ListedRoom {
    std::string name;
    /// Empty for a room made by game id.
    std::string lobby;
    std::string build;
    std::string maker;
    std::string gameId;
    Wire::Realtime::Properties props;
    std::vector<std::string> lobbyProps;
};

/// Where the rooms of several nodes meet: searches that may find a room on another node, the links whose room is
/// there, and the list of this node's rooms that are open. Every call comes on the service's own thread.
class RoomRelay {
public:
    using ConnectionId = std::uint64_t;
    virtual ~RoomRelay() = default;
    /// A frame of a connection whose room is on another node, or whose search is under way there: true where the
    /// relay took it.
    virtual bool Forward(ConnectionId id, std::string_view frame) = 0;
    /// A search of a connection in no room, or its making of a room by game id: true where the relay runs it across the
    /// nodes. It ends by handing the frame back to `RoomService::ReceiveHere`, with the connection in a room of another
    /// node, or with the relay's own answer.
    virtual bool Search(ConnectionId id, const Wire::Realtime::Request& request, std::string_view frame) = 0;
    /// A link of this node closed.
    virtual void Closed(ConnectionId id) = 0;
    /// A room of this node is open to searches, or is no longer.
    virtual void Listed(const ListedRoom& room) = 0;
    virtual void Unlisted(const ListedRoom& room) = 0;
    /// A room of this node is gone: its last member left.
    virtual void Removed(const ListedRoom& /*room*/) {}
};

struct RoomSettings {
    /// What a connecting game must name.
    std::string appId = "ulvaro-duels";
    std::string appVersion = "1.0";
    std::string region = "eu";
    /// Events a connection may raise each second, and at most at once.
    double eventsPerSecond = 50;
    double eventBurst = 100;
    /// Refused requests a connection may make before it is cut off, and how many of them are forgiven each second.
    double refusalBurst = 100;
    double refusalsForgivenPerSecond = 5;
    std::size_t maxRooms = 100'000;
    /// The links that one account holds at once; the game holds one an installation.
    std::size_t maxLinksPerAccount = 8;
};

/// The rooms that players meet in. Connections come logged in; the first message names the game, after which a player
/// searches, creates and joins rooms, raises events that go in order to every other member of its room, and leaves.
///
/// Everything runs on one thread, one request after another, so that a leave followed by a search is seen in that
/// order. A room that has once been full is never offered to a search again: its players may still sit on the result
/// of their game.
///
/// A room made for a game id is joined only by naming that id. A game id and a room's name are the maker's own: another
/// account that made a room of the same id or name first takes nothing from it. The room's name then is one the
/// service chooses, and the players that the lobby invited to the game join the room of the one who declared it.
class RoomService {
public:
    using ConnectionId = std::uint64_t;
    using TimePoint = std::chrono::steady_clock::time_point;

    /// Where the duels that it referees are reported; none where null.
    explicit RoomService(RoomSettings settings = {}, DuelResults* results = nullptr);
    ~RoomService();
    RoomService(const RoomService&) = delete;
    RoomService& operator=(const RoomService&) = delete;

    /// A logged-in player's new connection. The outlet must stay until `Closed`.
    ConnectionId Open(RoomOutlet& outlet, std::string player);
    /// Whether the account may open one more link.
    bool MayOpen(const std::string& player) const;
    /// One text frame of the connection's. A frame that does not read is answered with an error and counted against
    /// the connection.
    void Receive(ConnectionId id, std::string_view frame, TimePoint now);
    /// The connection is gone: it leaves its room.
    void Closed(ConnectionId id);
    void Closed(ConnectionId id, TimePoint now);
    /// The connection is gone through the servers' fault and not its player's, as a link relayed from a node that
    /// ended: a duel under way in its room has no contest. It leaves its room.
    void Lost(ConnectionId id, TimePoint now);

    /// For the service's clock, a few times a second: a duel's result that waits for its point rank goes out without
    /// it once it has waited long enough.
    void Tick(TimePoint now);
    /// The server is to stop: no room is made or joined from now on, and the duels under way play on.
    void Drain();
    bool Draining() const { return draining; }
    /// Duels begun whose result is not reported yet.
    std::size_t RunningDuels() const;
    /// The server stops now: every duel under way is no contest.
    void StopDuels(TimePoint now);

    /// Shares the rooms with other nodes through `value`; none by default, where one process serves every room.
    void RelayThrough(RoomRelay* value) { relay = value; }
    /// A frame as `Receive` takes it, but never handed to the relay.
    void ReceiveHere(ConnectionId id, std::string_view frame, TimePoint now);

    /// A player whose link is on another node and who asks to join one of this node's rooms: connected already, with
    /// the user id and properties that its link's node gave it.
    ConnectionId OpenRelayed(RoomOutlet& outlet, std::string player, std::string build, std::string userId,
                             Wire::Realtime::Properties props);
    /// The relayed connection's search, `frame`, tried on the named room alone: true where it joined it. A room that
    /// filled meanwhile, or that the search does not match, is not joined, and nothing is sent.
    bool JoinRelayed(ConnectionId id, const std::string& room, std::string_view frame, TimePoint now);
    /// What a connection of this node's is, for the relay.
    struct LinkInfo {
        std::string player;
        std::string build;
        std::string userId;
        Wire::Realtime::Properties props;
        bool connected = false;
        bool inRoom = false;
    };
    std::optional<LinkInfo> Info(ConnectionId id) const;
    /// Whether this node's room of that name is open to the connection, as a search of its own would find it.
    bool OpenTo(ConnectionId id, const std::string& room) const;
    /// The rooms that a search may join, as the relay lists them.
    std::vector<ListedRoom> OpenRooms() const;
    /// A frame for the link, from its room on another node.
    void Deliver(ConnectionId id, std::shared_ptr<const std::string> frame);
    void Cut(ConnectionId id, std::string_view reason);
    /// The player's properties, as its room on another node left them.
    void KeepProps(ConnectionId id, const Wire::Realtime::Properties& props);

    /// Tells `value` of every link, and of every search that waits, finds an opponent or gives up.
    void WatchSearches(Searches& value) { searches = &value; }

    std::size_t Rooms() const { return rooms.size(); }
    /// The lobby's declarations of the games that are made by id.
    GameInvitations& Invitations() { return invitations; }
    std::size_t Connections() const { return connections.size(); }

private:
    struct Room;
    struct Connection {
        ConnectionId id = 0;
        RoomOutlet* outlet = nullptr;
        std::string player;
        std::string userId;
        bool connected = false;
        std::string build;
        Wire::Realtime::Properties props = Engine::JsonValue::MakeObject();
        Room* room = nullptr;
        int actor = 0;
        double eventTokens = 0;
        double refusalTokens = 0;
        TimePoint lastRefill{};
    };
    struct Member {
        int actor = 0;
        Connection* connection = nullptr;
    };
    struct Room {
        std::string name;
        /// Empty for a room made by game id, which no lobby lists.
        std::string lobby;
        std::string build;
        /// The account of the one who made it.
        std::string maker;
        /// The game id of a room made by id, or empty.
        std::string gameId;
        int maxPlayers = 2;
        bool publishUserId = true;
        Wire::Realtime::Properties props = Engine::JsonValue::MakeObject();
        std::vector<std::string> lobbyProps;
        std::uint64_t order = 0;
        bool everFull = false;
        /// Whether the relay lists it.
        bool listed = false;
        int nextActor = 1;
        std::vector<Member> members;
        /// Those who left it, and whom a search never sends back.
        std::vector<ConnectionId> leavers;
        /// From when its two players are in: the record of their duels.
        std::unique_ptr<DuelReferee> referee;
        /// Whether its members were last told that a duel runs.
        bool toldRunning = false;
        std::array<ConnectionId, 2> seats{};
    };

    void Receive(ConnectionId id, std::string_view frame, TimePoint now, RoomRelay* across);
    void Handle(Connection& connection, const Wire::Realtime::Request& request, TimePoint now);
    void Handle(Connection& connection, const Wire::Realtime::Connect& connect, std::optional<std::int64_t> id);
    void JoinOrCreate(Connection& connection, const Wire::Realtime::JoinRandomOrCreate& join,
                      std::optional<std::int64_t> id);
    void CreateById(Connection& connection, const Wire::Realtime::CreateRoom& create, std::optional<std::int64_t> id);
    void JoinById(Connection& connection, const Wire::Realtime::JoinRandom& join, std::optional<std::int64_t> id);
    void Raise(Connection& connection, const Wire::Realtime::RaiseEvent& raise, TimePoint now);
    void SetProps(Connection& connection, const Wire::Realtime::SetPlayerProps& set);

    /// Makes a room in the connection's build, or null with the failure sent.
    Room* MakeRoom(Connection& connection, const Wire::Realtime::RoomOptions& options, std::string lobby,
                   std::optional<std::int64_t> id, bool failAsJoin);
    void Enter(Connection& connection, Room& room, std::optional<std::int64_t> id);
    /// Takes the connection out of its room, telling the others; removes a room left empty.
    void LeaveRoom(Connection& connection);
    /// The room is no longer one that a search may join.
    void Unlist(Room& room);
    void List(Room& room);
    ListedRoom Listing(const Room& room) const;
    bool IsOpenTo(const Room& room, const Connection& connection) const;
    /// The room made for the game id that the request names, where the connection may join one.
    Room* RoomOfGame(const Connection& connection, const Wire::Realtime::JoinRandom& join);

    /// A room of two that has just filled up gets its referee.
    void StartReferee(Room& room);
    /// Tells the room's referee that the connection's player is out; before it leaves the room.
    void RefereeLeft(const Connection& connection, bool dropped, TimePoint now);
    /// Empty where the event may be relayed; else the referee's refusal, after which the sender is out of the room.
    std::string Referee(Connection& connection, const Wire::Realtime::RaiseEvent& raise, TimePoint now);
    /// Keeps the room among those whose result waits for the clock, while its referee has one that does, and tells its
    /// members whether a duel runs where that changed.
    void WatchReferee(Room& room);
    void TellWhetherDuelRuns(Room& room);
    /// Answers a request for a room while the server drains; true where it did.
    bool RefusedWhileDraining(Connection& connection, const Wire::Realtime::Request& request);

    void Send(Connection& connection, const Wire::Realtime::Answer& answer);
    void Refuse(Connection& connection, std::string_view op, int code, std::string_view message,
                std::optional<std::int64_t> id);
    void Refill(Connection& connection, TimePoint now);

    RoomSettings settings;
    DuelResults* results = nullptr;
    bool draining = false;
    Searches* searches = nullptr;
    RoomRelay* relay = nullptr;
    ConnectionId nextConnection = 1;
    std::uint64_t nextRoomOrder = 1;
    std::unordered_map<ConnectionId, std::unique_ptr<Connection>> connections;
    std::unordered_map<std::string, std::unique_ptr<Room>> rooms;
    /// The rooms that a search may still join, oldest first.
    std::map<std::uint64_t, Room*> open;
    GameInvitations invitations;
    /// The rooms whose referee waits for a winner's point rank, which the clock may have to end.
    std::set<std::string> awaitingRank;
};

}  // namespace Server
