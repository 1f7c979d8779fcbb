#pragma once

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "server/realtime/RoomService.h"

namespace Server {

class Redis;

struct NodeRoomsSettings {
    /// Before the keys and channels in Redis.
    std::string prefix = "ulvaro:";
    /// How long one node may hold a lobby's search; a node that dies holding it lets it go by then.
    std::chrono::milliseconds lockTime{2000};
    /// How long a search waits for another node's answer to a join before it tries the next room.
    std::chrono::milliseconds answerWait{1500};
    /// The oldest open rooms of a lobby that one search reads.
    std::size_t candidates = 64;
    /// Frames that a link may send while its search runs on another node; past it the link is cut.
    std::size_t maxHeld = 64;
};

/// The rooms of the nodes that share one Redis. A room is its maker's node's, which orders its events and referees its
/// duel. A member whose link is on another node reaches it through the owner's channel: that link's node forwards the
/// link's frames, and the owner sends what it has for the member back on the link's node's channel, one message for
/// each frame, in order.
///
/// The rooms that a search may join are listed in Redis, oldest first, for each build and lobby, and game ids for each
/// build and id. A search reads the list under a short lock of its lobby, so that two searches at once on two nodes
/// meet as on one: it asks the owner of each room that it matches in turn, and where none takes it, makes a room on
/// its own node, which it lists before it lets the lock go. The owner judges every join, and checks every message as a
/// client's: one that names a link its sender does not hold, or a run that has ended, is dropped.
///
/// A game id is one room of its maker's whichever node makes it, as on one node: the node that makes it claims the
/// build, maker and id in Redis first, for as long as the room stands, and a second making of it on any node is told
/// that the game exists.
///
/// Every call comes on the room service's thread, which the Redis client's handlers run on too.
class NodeRooms final : public RoomRelay {
public:
    NodeRooms(boost::asio::any_io_executor executor, Redis& redis, RoomService& service, std::string node,
              std::string run, NodeRoomsSettings settings = {});
    ~NodeRooms() override;
    NodeRooms(const NodeRooms&) = delete;
    NodeRooms& operator=(const NodeRooms&) = delete;

    /// Listens on this node's channel.
    void Start();
    /// How a join by game id waits for this node to hold every declaration of a game that the store held when the join
    /// came, before it is judged: `given` calls its argument then. Without it, joins are judged at once.
    void JudgeGamesAfter(std::function<void(std::function<void()>)> given);
    /// The server stops: this node's links leave the rooms of other nodes through no fault of their players, and a duel
    /// under way there has no contest.
    void Stop();
    /// A node's run ended: the links relayed into its rooms hear that their room is gone, and those that it relayed
    /// here close. So do those of every other run of that node but `current`, the one that it is back as, if any: a run
    /// that lived and died between two beats is never told apart. The node that claimed its work takes its rooms off
    /// the list.
    void NodeEnded(const std::string& ended, const std::string& endedRun, const std::string& current, bool claimed);
    /// A node first seen as `current`: the links of any other run of it end as with that run's end.
    void NodeSeen(const std::string& seen, const std::string& current);

    bool Forward(ConnectionId id, std::string_view frame) override;
    bool Search(ConnectionId id, const Wire::Realtime::Request& request, std::string_view frame) override;
    void Closed(ConnectionId id) override;
    void Listed(const ListedRoom& room) override;
    void Unlisted(const ListedRoom& room) override;
    void Removed(const ListedRoom& room) override;

    /// This node's links whose rooms on other nodes play a duel; a node that drains waits for them as for its own.
    std::size_t LinksInDuelsElsewhere() const;
    /// Messages of other nodes that were dropped unheard, for the tests.
    std::size_t Dropped() const { return dropped; }
    /// Messages to other nodes that Redis has not taken yet; a node that stops sends them first.
    std::size_t Sending() const { return sending; }

    class Outlet;

private:
    struct Owner {
        std::string node;
        std::string run;
        bool operator==(const Owner&) const = default;
    };
    struct Candidate {
        Owner owner;
        std::string room;
        /// As the list names it.
        std::string entry;
    };
    /// A link of this node's whose search runs across the nodes, or whose room is on another node.
    struct Front {
        bool bound = false;
        /// Bound, and its room's node said that a duel runs there.
        bool inDuel = false;
        std::uint64_t serial = 0;
        /// The node that holds its room, or that it asks to join.
        Owner owner;
        std::string entry;
        /// The list that the search reads.
        std::string listKey;
        std::string frame;
        bool byGame = false;
        /// The game id that it joins or makes.
        std::string gameId;
        /// Where it makes a room by game id: the claim of its maker's id, whether this search took it, and the
        /// request's number for the answer.
        std::string claimKey;
        bool claimed = false;
        std::optional<std::int64_t> requestId;
        std::string lockKey;
        std::string lockToken;
        std::chrono::steady_clock::time_point lockSince{};
        std::vector<Candidate> candidates;
        std::size_t next = 0;
        std::deque<std::string> held;
        std::unique_ptr<boost::asio::steady_timer> timer;
    };
    /// A member of one of this node's rooms whose link is on another node.
    struct Inbound {
        std::string run;
        RoomService::ConnectionId local = 0;
        std::unique_ptr<Outlet> outlet;
    };
    using InboundKey = std::pair<std::string, std::uint64_t>;

    /// The links between this node and the runs of that node that `gone` names end, neither player the cause.
    void EndRuns(const std::string& ended, const std::function<bool(const std::string& run)>& gone);
    /// The link is done with that node's room.
    void Ended(ConnectionId id, const Owner& owner);
    /// Ends the link's search or membership on another node; `lost` where its player is not the cause.
    void Leave(ConnectionId id, bool lost);
    /// The subscription was lost for a while, and is back.
    void Gap();
    void Heard(std::string_view message);
    void HeardAsOwner(const std::string& op, const Engine::JsonValue& header, std::string_view body);
    void HeardAsFront(const std::string& op, const Engine::JsonValue& header, std::string_view body);
    void Drop(std::string_view why);

    void Lock(ConnectionId id, std::uint64_t serial);
    void Claim(ConnectionId id, std::uint64_t serial);
    /// Lets the claim of a game id go, where it is still this run's.
    void Release(const std::string& claimKey);
    /// Ends the link's search with the relay's own answer, and then hands on what the link sent meanwhile.
    void AnswerHere(ConnectionId id, const Wire::Realtime::Answer& answer);
    void ReadCandidates(ConnectionId id, std::uint64_t serial, const std::string& listKey);
    void TryNext(ConnectionId id);
    /// Hands the search back to this node's rooms, and then what the link sent meanwhile.
    void SearchHere(ConnectionId id);
    void Unlock(Front& front);
    Front* Find(ConnectionId id, std::uint64_t serial);

    /// `then` hears whether any node listened.
    void Publish(const std::string& to, const Engine::JsonValue& header, std::string_view body = {},
                 std::function<void(bool heard)> then = {});
    Engine::JsonValue Header(std::string_view op, std::uint64_t conn) const;
    /// To a link of another node's, in the run that holds it: the next run of that node numbers its links anew.
    Engine::JsonValue HeaderTo(std::string_view op, std::uint64_t conn, const std::string& linkRun) const;
    /// A join of a link of another node's, to this run, judged now.
    void JoinHere(const InboundKey& key, const std::string& from, const Engine::JsonValue& header,
                  std::string_view body);
    /// The member leaves its room; `lost` where its player is not the cause, so that a duel under way has no contest.
    void CloseInbound(const InboundKey& key, bool lost = false);

    std::string Key(std::string_view kind, const std::string& build, const std::string& name) const;
    std::string Entry(const std::string& room) const;
    std::string DataKey(const std::string& entry) const;
    std::string NodeKey(const std::string& owner, const std::string& ownerRun) const;
    std::string ClaimKey(const std::string& build, const std::string& maker, const std::string& gameId) const;

    boost::asio::any_io_executor executor;
    Redis& redis;
    RoomService& service;
    const std::string node;
    const std::string run;
    const NodeRoomsSettings settings;
    std::shared_ptr<bool> live = std::make_shared<bool>(true);
    std::uint64_t nextSerial = 1;
    std::map<ConnectionId, Front> fronts;
    std::map<ConnectionId, std::set<std::string>> left;
    std::map<InboundKey, Inbound> inbound;
    std::function<void(std::function<void()>)> fresh;
    /// Joins by game id of other nodes' links that wait for this node's tree: the link's run and the wait's number.
    std::map<InboundKey, std::pair<std::string, std::uint64_t>> awaiting;
    /// The game ids that this run's rooms hold, by their claims.
    std::set<std::string> claims;
    /// Links that are done with a room: of this node's, the room's node and run and the link; of another node's in
    /// this node's rooms, that node and run, marked "in", and the link.
    std::set<std::pair<std::string, ConnectionId>> ended;
    std::size_t dropped = 0;
    std::size_t sending = 0;
};

}  // namespace Server
