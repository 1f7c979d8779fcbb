#include "server/nodes/NodeRooms.h"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <stdexcept>

#include "engine/base/Log.h"
#include "server/Secrets.h"
#include "server/nodes/Redis.h"
#include "server/realtime/LobbyFilter.h"

namespace Server {

namespace Realtime = Wire::Realtime;
using Engine::JsonValue;

namespace {

using Steady = std::chrono::steady_clock;

/// Deletes the lock only where it is still the one that this search took.
constexpr std::string_view kUnlock =
    "if redis.call('get', KEYS[1]) == ARGV[1] then return redis.call('del', KEYS[1]) else return 0 end";

/// Takes a game id's claim for this run where no one holds it, and notes it among the run's, which the node that claims
/// the run's work lets go once it ends; else gives its holder.
constexpr std::string_view kTakeClaim =
    "local had = redis.call('get', KEYS[1]) if had then return had end "
    "redis.call('set', KEYS[1], ARGV[1]) redis.call('sadd', KEYS[2], ARGV[2]) "
    "return false";

/// Lets a claim go where it is still the run's.
constexpr std::string_view kLetClaimGo =
    "redis.call('srem', KEYS[2], ARGV[2]) if redis.call('get', KEYS[1]) == ARGV[1] "
    "then return redis.call('del', KEYS[1]) else return 0 end";

/// How long a listing that failed waits to be written again.
constexpr std::chrono::milliseconds kListAgain{250};

/// The links that ended whose late messages are let go unlogged.
constexpr std::size_t kEndedKept = 4096;

/// How often a search asks again for a lobby's lock that another holds.
constexpr std::chrono::milliseconds kLockRetry{4};

const std::string& TextOf(const JsonValue& header, std::string_view key) {
    const JsonValue* value = header.Find(key);
    if (!value || !value->IsText())
        throw std::invalid_argument("no text " + std::string(key));
    return value->AsText();
}

std::uint64_t NumberOf(const JsonValue& header, std::string_view key) {
    const JsonValue* value = header.Find(key);
    if (!value || value->GetKind() != JsonValue::Kind::Int || value->AsInt() <= 0)
        throw std::invalid_argument("no number " + std::string(key));
    return static_cast<std::uint64_t>(value->AsInt());
}

/// A list's entry: the owner's node, its run and the room's name.
struct EntryParts {
    std::string node;
    std::string run;
    std::string room;
};

std::optional<EntryParts> Split(const std::string& entry) {
    const std::size_t first = entry.find('|');
    const std::size_t second = first == std::string::npos ? first : entry.find('|', first + 1);
    if (second == std::string::npos)
        return std::nullopt;
    return EntryParts{entry.substr(0, first), entry.substr(first + 1, second - first - 1), entry.substr(second + 1)};
}

}  // namespace

/// What one of this node's rooms has for a member whose link is on another node: it goes to that node's channel.
class NodeRooms::Outlet final : public RoomOutlet {
public:
    Outlet(NodeRooms& rooms, InboundKey key, std::string linkRun)
        : rooms(rooms), key(std::move(key)), linkRun(std::move(linkRun)) {}

    void Send(std::shared_ptr<const std::string> frame) override { rooms.Publish(key.first, Header("frame"), *frame); }
    void Cut(std::string_view reason) override {
        if (closing)
            return;
        JsonValue header = Header("cut");
        header.Set("reason", reason);
        rooms.Publish(key.first, header);
        Close();
    }
    void LeftRoom(const Realtime::Properties& props) override {
        if (closing)
            return;
        JsonValue header = Header("out");
        header.Set("props", props);
        rooms.Publish(key.first, header);
        // Out of the room, the member's next search is its own node's again.
        Close();
    }

    void DuelRuns(bool running) override {
        if (closing)
            return;
        JsonValue header = Header("duel");
        header.Set("running", running);
        rooms.Publish(key.first, header);
    }

    /// Closing: the link's node needs to hear nothing more of it.
    void Quiet() { closing = true; }

private:
    JsonValue Header(std::string_view op) const { return rooms.HeaderTo(op, key.second, linkRun); }

    void Close() {
        closing = true;
        boost::asio::post(rooms.executor, [&rooms = rooms, key = key, alive = std::weak_ptr<bool>(rooms.live)] {
            if (const auto still = alive.lock(); still && *still)
                rooms.CloseInbound(key);
        });
    }

    NodeRooms& rooms;
    const InboundKey key;
    const std::string linkRun;
    bool closing = false;
};

NodeRooms::NodeRooms(boost::asio::any_io_executor executor, Redis& redis, RoomService& service, std::string node,
                     std::string run, NodeRoomsSettings settings)
    : executor(std::move(executor)),
      redis(redis),
      service(service),
      node(std::move(node)),
      run(std::move(run)),
      settings(std::move(settings)) {
    if (this->node.empty() || this->node.find('|') != std::string::npos || this->run.find('|') != std::string::npos)
        throw std::invalid_argument("A node's name is not empty and holds no '|'");
}

NodeRooms::~NodeRooms() {
    *live = false;
    service.RelayThrough(nullptr);
}

void NodeRooms::Start() {
    const std::weak_ptr<bool> alive = live;
    redis.Subscribe(
        settings.prefix + "relay:" + node,
        [this, alive](std::string_view, std::string_view message) {
            if (const auto still = alive.lock(); still && *still)
                Heard(message);
        },
        [this, alive, first = std::make_shared<bool>(true)] {
            if (const auto still = alive.lock(); still && *still && !std::exchange(*first, false))
                Gap();
        });
}

void NodeRooms::JudgeGamesAfter(std::function<void(std::function<void()>)> given) {
    fresh = std::move(given);
}

void NodeRooms::Gap() {
    // What was published while this node did not listen is lost: a relayed member would miss its room's events, so
    // every link between this node and another's rooms ends, and its game comes back. Neither player is the cause: a
    // duel under way has no contest.
    Engine::Log::Warning("Node rooms: the relay was out of reach; the links relayed between nodes end");
    std::vector<ConnectionId> bound;
    for (const auto& [id, front] : fronts) {
        if (front.bound)
            bound.push_back(id);
    }
    for (const ConnectionId id : bound) {
        left.erase(id);
        Leave(id, true);
        service.Cut(id, "its room's node was out of reach");
    }
    std::vector<InboundKey> relayed;
    relayed.reserve(inbound.size());
    for (const auto& [key, each] : inbound)
        relayed.push_back(key);
    for (const InboundKey& key : relayed) {
        JsonValue header = HeaderTo("cut", key.second, inbound.at(key).run);
        header.Set("reason", "its link's node was out of reach");
        Publish(key.first, header);
        CloseInbound(key, true);
    }
    // A Redis that restarted forgot the lists and the claims: this node's open rooms go on them again, and its games
    // are claimed again where no one made one of theirs meanwhile.
    for (const ListedRoom& room : service.OpenRooms())
        Listed(room);
    for (const std::string& claim : claims)
        redis.Send({"EVAL", std::string(kTakeClaim), "2", claim, NodeKey(node, run), Entry(""), claim + "\n"},
                   [](const RedisReply&) {});
}

std::string NodeRooms::Key(std::string_view kind, const std::string& build, const std::string& name) const {
    // The build's length first, so that no build and name run into another pair's.
    return settings.prefix + std::string(kind) + ":" + std::to_string(build.size()) + ":" + build + ":" + name;
}

std::string NodeRooms::ClaimKey(const std::string& build, const std::string& maker, const std::string& gameId) const {
    return Key("made", build, std::to_string(maker.size()) + ":" + maker + ":" + gameId);
}

std::string NodeRooms::Entry(const std::string& room) const {
    return node + "|" + run + "|" + room;
}

std::string NodeRooms::DataKey(const std::string& entry) const {
    return settings.prefix + "room:" + entry;
}

std::string NodeRooms::NodeKey(const std::string& owner, const std::string& ownerRun) const {
    return settings.prefix + "node-rooms:" + owner + "|" + ownerRun;
}

JsonValue NodeRooms::Header(std::string_view op, std::uint64_t conn) const {
    return JsonValue::MakeObject({{"op", op}, {"from", node}, {"run", run}, {"conn", static_cast<std::int64_t>(conn)}});
}

JsonValue NodeRooms::HeaderTo(std::string_view op, std::uint64_t conn, const std::string& linkRun) const {
    JsonValue header = Header(op, conn);
    header.Set("to", linkRun);
    return header;
}

void NodeRooms::Publish(const std::string& to, const JsonValue& header, std::string_view body,
                        std::function<void(bool heard)> then) {
    std::string message = header.Dump();
    message += '\n';
    message += body;
    ++sending;
    redis.Send({"PUBLISH", settings.prefix + "relay:" + to, std::move(message)},
               [this, then = std::move(then), alive = std::weak_ptr<bool>(live)](const RedisReply& reply) {
                   if (const auto still = alive.lock(); still && *still)
                       --sending;
                   if (!reply.Ok())
                       Engine::Log::Warning("Node rooms: a relayed message was lost: " + reply.text);
                   if (then)
                       then(reply.kind == RedisReply::Kind::Integer && reply.integer > 0);
               });
}

void NodeRooms::Drop(std::string_view why) {
    ++dropped;
    Engine::Log::Warning("Node rooms: dropped a relayed message: " + std::string(why));
}

std::size_t NodeRooms::LinksInDuelsElsewhere() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(fronts, [](const auto& each) { return each.second.bound && each.second.inDuel; }));
}

void NodeRooms::Stop() {
    std::vector<ConnectionId> all;
    all.reserve(fronts.size());
    for (const auto& [id, front] : fronts)
        all.push_back(id);
    for (const ConnectionId id : all) {
        left.erase(id);
        Leave(id, true);
    }
}

// The list of open rooms.

void NodeRooms::Listed(const ListedRoom& room) {
    const std::string entry = Entry(room.name);
    JsonValue lobbyProps = JsonValue::MakeArray();
    for (const std::string& each : room.lobbyProps)
        lobbyProps.Push(each);
    const std::string data =
        JsonValue::MakeObject({{"props", room.props}, {"lobbyProps", std::move(lobbyProps)}, {"maker", room.maker}})
            .Dump();
    const std::string score = std::to_string(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    std::vector<RedisCommand> commands{{"SET", DataKey(entry), data}};
    for (const std::string& list : {room.lobby.empty() ? std::string() : Key("open", room.build, room.lobby),
                                    room.gameId.empty() ? std::string() : Key("game", room.build, room.gameId)}) {
        if (list.empty())
            continue;
        commands.push_back({"ZADD", list, score, entry});
        commands.push_back({"SADD", NodeKey(node, run), list + "\n" + entry});
    }
    redis.SendAll(std::move(commands),
                  [this, name = room.name, alive = std::weak_ptr<bool>(live)](const std::vector<RedisReply>& replies) {
                      if (std::ranges::all_of(replies, [](const RedisReply& reply) { return reply.Ok(); }))
                          return;
                      // A room that no list holds is never found: it is listed again in a while, for as long as it is
                      // open.
                      auto timer = std::make_shared<boost::asio::steady_timer>(executor, kListAgain);
                      timer->async_wait([this, name, alive, timer](const boost::system::error_code& error) {
                          const auto still = alive.lock();
                          if (error || !still || !*still)
                              return;
                          for (const ListedRoom& open : service.OpenRooms()) {
                              if (open.name == name)
                                  return Listed(open);
                          }
                      });
                  });
}

void NodeRooms::Unlisted(const ListedRoom& room) {
    const std::string entry = Entry(room.name);
    std::vector<RedisCommand> commands{{"DEL", DataKey(entry)}};
    for (const std::string& list : {room.lobby.empty() ? std::string() : Key("open", room.build, room.lobby),
                                    room.gameId.empty() ? std::string() : Key("game", room.build, room.gameId)}) {
        if (list.empty())
            continue;
        commands.push_back({"ZREM", list, entry});
        commands.push_back({"SREM", NodeKey(node, run), list + "\n" + entry});
    }
    redis.SendAll(std::move(commands), [](const std::vector<RedisReply>&) {});
}

void NodeRooms::Removed(const ListedRoom& room) {
    if (room.gameId.empty())
        return;
    const std::string claim = ClaimKey(room.build, room.maker, room.gameId);
    if (claims.erase(claim) > 0)
        Release(claim);
}

void NodeRooms::Release(const std::string& claim) {
    redis.Send({"EVAL", std::string(kLetClaimGo), "2", claim, NodeKey(node, run), Entry(""), claim + "\n"},
               [this, claim, alive = std::weak_ptr<bool>(live)](const RedisReply& reply) {
                   const auto still = alive.lock();
                   if (reply.Ok() || !still || !*still)
                       return;
                   // A claim left behind would keep its maker from making the game again: it goes in a while, unless
                   // the maker made it again meanwhile.
                   auto timer = std::make_shared<boost::asio::steady_timer>(executor, kListAgain);
                   timer->async_wait([this, claim, alive, timer](const boost::system::error_code& error) {
                       const auto again = alive.lock();
                       if (!error && again && *again && !claims.contains(claim))
                           Release(claim);
                   });
               });
}

// A search of a link of this node's.

NodeRooms::Front* NodeRooms::Find(ConnectionId id, std::uint64_t serial) {
    const auto found = fronts.find(id);
    return found == fronts.end() || found->second.serial != serial ? nullptr : &found->second;
}

bool NodeRooms::Forward(ConnectionId id, std::string_view frame) {
    const auto found = fronts.find(id);
    if (found == fronts.end())
        return false;
    Front& front = found->second;
    if (front.bound) {
        Publish(front.owner.node, Header("frame-in", id), frame);
        return true;
    }
    if (front.held.size() >= settings.maxHeld) {
        service.Cut(id, "sent too much while its search ran");
        return true;
    }
    front.held.emplace_back(frame);
    return true;
}

bool NodeRooms::Search(ConnectionId id, const Realtime::Request& request, std::string_view frame) {
    const std::optional<RoomService::LinkInfo> info = service.Info(id);
    if (!info || fronts.contains(id))
        return false;
    Front front;
    front.serial = nextSerial++;
    front.frame = std::string(frame);
    std::string listKey;
    if (const auto* join = std::get_if<Realtime::JoinRandomOrCreate>(&request.body)) {
        // A filter that does not read, or no lobby, is this node's to answer.
        try {
            LobbyFilter::Parse(join->filter);
        } catch (const FilterError&) {
            return false;
        }
        if (join->lobby.empty())
            return false;
        listKey = Key("open", info->build, join->lobby);
        front.lockKey = Key("lock", info->build, join->lobby);
        front.lockToken = Secrets::MakeHexId(8);
    } else if (const auto* byId = std::get_if<Realtime::JoinRandom>(&request.body)) {
        const JsonValue* named = byId->expectedProps.Find("Id");
        if (!named || !named->IsText() || named->AsText().empty())
            return false;
        listKey = Key("game", info->build, named->AsText());
        front.byGame = true;
        front.gameId = named->AsText();
    } else if (const auto* create = std::get_if<Realtime::CreateRoom>(&request.body)) {
        const JsonValue* named = create->room.props.Find("Id");
        if (!named || !named->IsText() || named->AsText().empty() || info->inRoom)
            return false;
        front.gameId = named->AsText();
        front.claimKey = ClaimKey(info->build, info->player, front.gameId);
        front.requestId = request.id;
    } else {
        return false;
    }
    const std::uint64_t serial = front.serial;
    front.listKey = listKey;
    const bool locks = !front.lockKey.empty();
    const bool makes = !front.claimKey.empty();
    fronts.emplace(id, std::move(front));
    if (makes) {
        Claim(id, serial);
    } else if (locks) {
        Lock(id, serial);
    } else if (fresh) {
        // A game that another node's link declared may not have reached this node yet: it is judged once it has.
        fresh([this, id, serial, listKey, alive = std::weak_ptr<bool>(live)] {
            if (const auto still = alive.lock(); still && *still && Find(id, serial))
                ReadCandidates(id, serial, listKey);
        });
    } else {
        ReadCandidates(id, serial, listKey);
    }
    return true;
}

void NodeRooms::Lock(ConnectionId id, std::uint64_t serial) {
    Front& front = *Find(id, serial);
    if (front.lockSince == Steady::time_point{})
        front.lockSince = Steady::now();
    redis.Send({"SET", front.lockKey, front.lockToken, "NX", "PX", std::to_string(settings.lockTime.count())},
               [this, id, serial, alive = std::weak_ptr<bool>(live)](const RedisReply& reply) {
                   const auto still = alive.lock();
                   Front* front = still && *still ? Find(id, serial) : nullptr;
                   if (!front)
                       return;
                   if (reply.kind == RedisReply::Kind::Status || !reply.Ok() ||
                       Steady::now() - front->lockSince > settings.lockTime) {
                       // Redis gone, or a holder that never let go: the search goes on without the lock.
                       if (reply.kind != RedisReply::Kind::Status)
                           front->lockToken.clear();
                       return ReadCandidates(id, serial, front->listKey);
                   }
                   front->timer = std::make_unique<boost::asio::steady_timer>(executor, kLockRetry);
                   front->timer->async_wait([this, id, serial, alive](const boost::system::error_code& error) {
                       const auto again = alive.lock();
                       if (!error && again && *again && Find(id, serial))
                           Lock(id, serial);
                   });
               });
}

void NodeRooms::Claim(ConnectionId id, std::uint64_t serial) {
    const std::string claim = Find(id, serial)->claimKey;
    redis.Send({"EVAL", std::string(kTakeClaim), "2", claim, NodeKey(node, run), Entry(""), claim + "\n"},
               [this, id, serial, claim, alive = std::weak_ptr<bool>(live)](const RedisReply& reply) {
                   const auto still = alive.lock();
                   if (!still || !*still)
                       return;
                   Front* front = Find(id, serial);
                   const bool ours = reply.IsNil() || (reply.kind == RedisReply::Kind::Text && reply.text == Entry(""));
                   if (!front) {
                       // The link went before its claim came back.
                       if (ours && !claims.contains(claim))
                           Release(claim);
                       return;
                   }
                   if (reply.kind == RedisReply::Kind::Text && !ours) {
                       Engine::Log::Info("Node rooms: link " + std::to_string(id) +
                                         " made again a game that its player holds on another node");
                       return AnswerHere(
                           id, {.body = Realtime::CreateRoomFailed{.code = Realtime::Code::kGameIdAlreadyExists,
                                                                   .message = "A game of that id exists"},
                                .id = front->requestId});
                   }
                   // Claimed now, or by this run already, or Redis out of reach: this node's rooms judge the rest.
                   front->claimed = ours;
                   SearchHere(id);
               });
}

void NodeRooms::ReadCandidates(ConnectionId id, std::uint64_t serial, const std::string& listKey) {
    const auto count = static_cast<std::int64_t>(settings.candidates);
    redis.Send({"ZRANGE", listKey, "0", std::to_string(count - 1)},
               [this, id, serial, alive = std::weak_ptr<bool>(live)](const RedisReply& entries) {
                   const auto still = alive.lock();
                   if (!still || !*still || !Find(id, serial))
                       return;
                   if (entries.kind != RedisReply::Kind::Array || entries.items.empty())
                       return SearchHere(id);
                   RedisCommand read{"MGET"};
                   std::vector<std::string> names;
                   for (const RedisReply& entry : entries.items) {
                       names.push_back(entry.text);
                       read.push_back(DataKey(entry.text));
                   }
                   redis.Send(read, [this, id, serial, alive, names = std::move(names)](const RedisReply& data) {
                       const auto again = alive.lock();
                       Front* front = again && *again ? Find(id, serial) : nullptr;
                       if (!front)
                           return;
                       if (data.kind != RedisReply::Kind::Array || data.items.size() != names.size())
                           return SearchHere(id);
                       struct Listed {
                           Candidate candidate;
                           std::string maker;
                           JsonValue props;
                           std::vector<std::string> lobbyProps;
                       };
                       std::vector<Listed> listed;
                       const std::set<std::string>& gone = left[id];
                       for (std::size_t each = 0; each < names.size(); ++each) {
                           const std::optional<EntryParts> parts = Split(names[each]);
                           if (!parts || data.items[each].kind != RedisReply::Kind::Text || gone.contains(names[each]))
                               continue;
                           try {
                               const JsonValue room = JsonValue::Parse(data.items[each].text);
                               Listed one{.candidate = {.owner = {parts->node, parts->run},
                                                        .room = parts->room,
                                                        .entry = names[each]},
                                          .maker = {},
                                          .props = room.Find("props") ? *room.Find("props") : JsonValue::MakeObject(),
                                          .lobbyProps = {}};
                               if (const JsonValue* maker = room.Find("maker"); maker && maker->IsText())
                                   one.maker = maker->AsText();
                               if (const JsonValue* shown = room.Find("lobbyProps"); shown && shown->IsArray())
                                   for (const JsonValue& name : shown->AsArray())
                                       if (name.IsText())
                                           one.lobbyProps.push_back(name.AsText());
                               listed.push_back(std::move(one));
                           } catch (const std::exception&) {
                               continue;
                           }
                       }
                       const Realtime::Request request = Realtime::Request::Read(Wire::ParseMessage(front->frame));
                       if (const auto* byId = std::get_if<Realtime::JoinRandom>(&request.body)) {
                           // As one node judges a game's rooms: a declared game is its declarer's room, for those it
                           // invited; undeclared, the id and the props asked for must tell one room of all the nodes'.
                           const GameInvitations::Invitation* invitation = service.Invitations().Find(front->gameId);
                           const std::optional<RoomService::LinkInfo> info = service.Info(id);
                           const auto noMatch = [&] {
                               AnswerHere(id, {.body = Realtime::JoinRandomFailed{.code = Realtime::Code::kNoMatchFound,
                                                                                  .message = "No match found"},
                                               .id = request.id});
                           };
                           if (!info || (invitation && !invitation->Invites(info->player)))
                               return noMatch();
                           std::erase_if(listed, [&](const Listed& one) {
                               if (invitation && one.maker != invitation->maker)
                                   return true;
                               if (one.candidate.owner == Owner{node, run} && !service.OpenTo(id, one.candidate.room))
                                   return true;
                               return !std::ranges::all_of(byId->expectedProps.AsObject(), [&](const auto& expected) {
                                   const JsonValue* value = one.props.Find(expected.first);
                                   return value && *value == expected.second;
                               });
                           });
                           if (listed.size() > 1)
                               return noMatch();
                       }
                       // The filter's alternatives in turn, each over the rooms oldest first, as one node tries them.
                       std::vector<Candidate> candidates;
                       const auto add = [&](const Listed& one) {
                           if (std::ranges::none_of(
                                   candidates, [&](const Candidate& had) { return had.entry == one.candidate.entry; }))
                               candidates.push_back(one.candidate);
                       };
                       const auto* join = std::get_if<Realtime::JoinRandomOrCreate>(&request.body);
                       const LobbyFilter filter = join ? LobbyFilter::Parse(join->filter) : LobbyFilter{};
                       if (filter.Empty()) {
                           for (const Listed& one : listed)
                               add(one);
                       } else {
                           for (const auto& alternative : filter.alternatives)
                               for (const Listed& one : listed)
                                   if (LobbyFilter::Matches(alternative, one.props, one.lobbyProps))
                                       add(one);
                       }
                       front->candidates = std::move(candidates);
                       front->next = 0;
                       TryNext(id);
                   });
               });
}

void NodeRooms::TryNext(ConnectionId id) {
    Front& front = fronts.at(id);
    if (front.next >= front.candidates.size())
        return SearchHere(id);
    const Candidate candidate = front.candidates[front.next++];
    // A room of this node's own, and everything after it, is this node's search to find; a game's room here is this
    // node's to judge once the others have been asked, since another node may hold the room of the game's maker.
    if (candidate.owner.node == node)
        return front.byGame ? TryNext(id) : SearchHere(id);
    const std::optional<RoomService::LinkInfo> info = service.Info(id);
    if (!info) {
        Unlock(front);
        fronts.erase(id);
        return;
    }
    front.owner = candidate.owner;
    front.entry = candidate.entry;
    JsonValue header = Header("join", id);
    header.Set("to", candidate.owner.run);
    header.Set("room", candidate.room);
    header.Set("player", info->player);
    header.Set("build", info->build);
    header.Set("userId", info->userId);
    header.Set("props", info->props);
    const std::uint64_t serial = front.serial;
    // A node that no longer listens, whose rooms its end has not taken off the list yet, is passed over at once.
    Publish(candidate.owner.node, header, front.frame,
            [this, id, serial, owner = candidate.owner, alive = std::weak_ptr<bool>(live)](bool heard) {
                const auto still = alive.lock();
                Front* asking = still && *still ? Find(id, serial) : nullptr;
                if (heard || !asking || asking->bound || asking->owner != owner)
                    return;
                asking->timer.reset();
                asking->owner = {};
                TryNext(id);
            });
    front.timer = std::make_unique<boost::asio::steady_timer>(executor, settings.answerWait);
    front.timer->async_wait(
        [this, id, serial, alive = std::weak_ptr<bool>(live)](const boost::system::error_code& error) {
            const auto still = alive.lock();
            Front* waiting = !error && still && *still ? Find(id, serial) : nullptr;
            if (!waiting || waiting->bound)
                return;
            // No answer: whatever the owner did, this link is not its member.
            Engine::Log::Warning("Node rooms: node " + waiting->owner.node + " did not answer a join");
            Publish(waiting->owner.node, Header("closed", id));
            Ended(id, waiting->owner);
            waiting->owner = {};
            TryNext(id);
        });
}

void NodeRooms::SearchHere(ConnectionId id) {
    const auto found = fronts.find(id);
    if (found == fronts.end())
        return;
    Front front = std::move(found->second);
    fronts.erase(found);
    service.ReceiveHere(id, front.frame, Steady::now());
    if (!front.claimKey.empty()) {
        // The game's claim lasts as long as its room; where no room was made, it goes at once.
        const std::optional<RoomService::LinkInfo> info = service.Info(id);
        if (info && info->inRoom)
            claims.insert(front.claimKey);
        else if (front.claimed && !claims.contains(front.claimKey))
            Release(front.claimKey);
    }
    // The room that it made is listed before the lock goes: the next search of the lobby finds it.
    Unlock(front);
    for (const std::string& frame : front.held)
        service.Receive(id, frame, Steady::now());
}

void NodeRooms::AnswerHere(ConnectionId id, const Realtime::Answer& answer) {
    const auto found = fronts.find(id);
    if (found == fronts.end())
        return;
    Front front = std::move(found->second);
    fronts.erase(found);
    Unlock(front);
    service.Deliver(id, std::make_shared<const std::string>(answer.Write().Dump()));
    for (const std::string& frame : front.held)
        service.Receive(id, frame, Steady::now());
}

void NodeRooms::Unlock(Front& front) {
    if (front.lockKey.empty() || front.lockToken.empty())
        return;
    redis.Send({"EVAL", std::string(kUnlock), "1", front.lockKey, front.lockToken}, [](const RedisReply&) {});
    front.lockToken.clear();
}

void NodeRooms::Ended(ConnectionId id, const Owner& owner) {
    if (owner.node.empty())
        return;
    // Link numbers are never used twice in a run; the oldest are forgotten first.
    if (ended.size() >= kEndedKept)
        ended.clear();
    ended.insert({owner.node + "|" + owner.run, id});
}

void NodeRooms::Closed(ConnectionId id) {
    left.erase(id);
    Leave(id, false);
}

void NodeRooms::Leave(ConnectionId id, bool lost) {
    const auto found = fronts.find(id);
    if (found == fronts.end())
        return;
    Ended(id, found->second.owner);
    if (!found->second.owner.node.empty()) {
        JsonValue header = Header("closed", id);
        if (lost && found->second.bound)
            header.Set("lost", true);
        Publish(found->second.owner.node, header);
    }
    Unlock(found->second);
    fronts.erase(found);
}

// Messages of other nodes.

void NodeRooms::Heard(std::string_view message) {
    const std::size_t end = message.find('\n');
    if (end == std::string_view::npos)
        return Drop("no header");
    JsonValue header;
    std::string op;
    try {
        header = JsonValue::Parse(message.substr(0, end));
        op = TextOf(header, "op");
        if (TextOf(header, "from") == node)
            return Drop("sent as this node");
        TextOf(header, "run");
        NumberOf(header, "conn");
    } catch (const std::exception& error) {
        return Drop(std::string("a header that does not read: ") + error.what());
    }
    const std::string_view body = message.substr(end + 1);
    try {
        if (op == "join" || op == "closed" || op == "frame-in")
            return HeardAsOwner(op, header, body);
        return HeardAsFront(op, header, body);
    } catch (const std::exception& error) {
        return Drop(std::string("a message that does not read: ") + error.what());
    }
}

void NodeRooms::CloseInbound(const InboundKey& key, bool lost) {
    const auto found = inbound.find(key);
    if (found == inbound.end())
        return;
    const RoomService::ConnectionId local = found->second.local;
    if (ended.size() >= kEndedKept)
        ended.clear();
    ended.insert({key.first + "|" + found->second.run + "|in", key.second});
    found->second.outlet->Quiet();
    if (lost)
        service.Lost(local, Steady::now());
    else
        service.Closed(local);
    inbound.erase(key);
}

void NodeRooms::HeardAsOwner(const std::string& op, const JsonValue& header, std::string_view body) {
    const InboundKey key{TextOf(header, "from"), NumberOf(header, "conn")};
    const std::string& from = TextOf(header, "run");
    const auto found = inbound.find(key);
    if (op == "frame-in") {
        // Only the node that holds the link, in the run that joined it, speaks for it.
        if (found == inbound.end() && ended.contains({key.first + "|" + from + "|in", key.second}))
            return;
        if (found == inbound.end() || found->second.run != from)
            return Drop("a frame for link " + std::to_string(key.second) + " that node " + key.first +
                        " has in no room here");
        return service.ReceiveHere(found->second.local, body, Steady::now());
    }
    if (op == "closed") {
        if (const auto waiting = awaiting.find(key); waiting != awaiting.end() && waiting->second.first == from)
            awaiting.erase(waiting);
        // Said where the link's node stops, or lost its way to this one: its player is not the cause.
        const JsonValue* lost = header.Find("lost");
        if (found != inbound.end() && found->second.run == from)
            CloseInbound(key, lost && lost->GetKind() == JsonValue::Kind::Bool && lost->AsBool());
        return;
    }
    // A join: to this run, by a link that is in no room here yet.
    const auto answer = [&](std::string_view kind) { Publish(key.first, HeaderTo(kind, key.second, from)); };
    if (TextOf(header, "to") != run)
        return answer("missed");
    bool byGame = false;
    try {
        byGame = std::holds_alternative<Realtime::JoinRandom>(Realtime::Request::Read(Wire::ParseMessage(body)).body);
    } catch (const Wire::Invalid&) {
        return answer("missed");
    }
    if (!byGame || !fresh)
        return JoinHere(key, from, header, body);
    // Judged as this node's own search would be, once it holds what the store held when the join came.
    const std::uint64_t ticket = nextSerial++;
    awaiting[key] = {from, ticket};
    fresh([this, key, from, ticket, header, body = std::string(body), alive = std::weak_ptr<bool>(live)] {
        const auto still = alive.lock();
        if (!still || !*still)
            return;
        const auto waiting = awaiting.find(key);
        if (waiting == awaiting.end() || waiting->second != std::pair{from, ticket})
            return;
        awaiting.erase(waiting);
        try {
            JoinHere(key, from, header, body);
        } catch (const std::exception& error) {
            Drop(std::string("a join that does not read: ") + error.what());
        }
    });
}

void NodeRooms::JoinHere(const InboundKey& key, const std::string& from, const JsonValue& header,
                         std::string_view body) {
    const auto answer = [&](std::string_view kind) { Publish(key.first, HeaderTo(kind, key.second, from)); };
    const auto found = inbound.find(key);
    if (found != inbound.end()) {
        // The same link is a member here already; an earlier run's link of the same number has ended with its run,
        // which its player did not cause.
        if (found->second.run == from)
            return answer("missed");
        CloseInbound(key, true);
    }
    const JsonValue* given = header.Find("props");
    Realtime::Properties props;
    try {
        props = Realtime::ReadProperties(given ? *given : JsonValue::MakeObject(), "props");
    } catch (const std::exception&) {
        return answer("missed");
    }
    auto outlet = std::make_unique<Outlet>(*this, key, from);
    const RoomService::ConnectionId local = service.OpenRelayed(
        *outlet, TextOf(header, "player"), TextOf(header, "build"), TextOf(header, "userId"), std::move(props));
    inbound.emplace(key, Inbound{.run = from, .local = local, .outlet = std::move(outlet)});
    if (service.JoinRelayed(local, TextOf(header, "room"), body, Steady::now()))
        return answer("joined");
    CloseInbound(key);
    answer("missed");
}

void NodeRooms::HeardAsFront(const std::string& op, const JsonValue& header, std::string_view body) {
    const ConnectionId id = NumberOf(header, "conn");
    const Owner owner{TextOf(header, "from"), TextOf(header, "run")};
    // For a link of an earlier run of this node's, which numbered its links as this one does, and is gone.
    if (const JsonValue* to = header.Find("to"); to && to->IsText() && to->AsText() != run)
        return;
    const auto found = fronts.find(id);
    // What a room's node sent before it heard that the link had left, or had ended, comes late and is no forgery.
    if (found == fronts.end() && ended.contains({owner.node + "|" + owner.run, id}))
        return;
    // Only the node that this link asked, in the run that it asked, speaks to it.
    if (found == fronts.end() || found->second.owner != owner)
        return Drop("a message for link " + std::to_string(id) + " that node " + owner.node + " does not hold");
    Front& front = found->second;
    if (op == "frame")
        return service.Deliver(id, std::make_shared<const std::string>(body));
    if (op == "duel") {
        const JsonValue* running = header.Find("running");
        if (!running || running->GetKind() != JsonValue::Kind::Bool)
            return Drop("a duel's news that does not say whether it runs");
        front.inDuel = front.bound && running->AsBool();
        return;
    }
    if (op == "joined") {
        if (front.bound)
            return;
        front.bound = true;
        front.timer.reset();
        Unlock(front);
        std::deque<std::string> held = std::move(front.held);
        for (const std::string& frame : held)
            Publish(owner.node, Header("frame-in", id), frame);
        return;
    }
    if (op == "missed") {
        if (front.bound)
            return Drop("a miss after a join");
        front.timer.reset();
        front.owner = {};
        return TryNext(id);
    }
    if (op == "out") {
        if (const JsonValue* props = header.Find("props"))
            service.KeepProps(id, *props);
        left[id].insert(front.entry);
        Ended(id, owner);
        fronts.erase(found);
        return;
    }
    if (op == "cut") {
        const JsonValue* reason = header.Find("reason");
        Ended(id, owner);
        fronts.erase(found);
        service.Cut(id, reason && reason->IsText() ? reason->AsText() : "cut by its room's node");
        return;
    }
    Drop("an unknown message " + op);
}

// The end of another node.

void NodeRooms::NodeSeen(const std::string& seen, const std::string& current) {
    if (seen != node)
        EndRuns(seen, [&](const std::string& each) { return each != current; });
}

void NodeRooms::EndRuns(const std::string& ended, const std::function<bool(const std::string& run)>& gone) {
    std::vector<ConnectionId> bound;
    std::vector<ConnectionId> asking;
    for (const auto& [id, front] : fronts) {
        if (front.owner.node == ended && gone(front.owner.run))
            (front.bound ? bound : asking).push_back(id);
    }
    const auto gone_frame =
        std::make_shared<const std::string>(Realtime::Answer{.body = Realtime::LeftRoom{}}.Write().Dump());
    for (const ConnectionId id : bound) {
        // Its room ended with its node: the player is in none, and may search at once.
        Engine::Log::Info("Node rooms: link " + std::to_string(id) + "'s room ended with node " + ended + "'s run " +
                          fronts.at(id).owner.run);
        fronts.erase(id);
        service.Deliver(id, gone_frame);
    }
    for (const ConnectionId id : asking) {
        Front& front = fronts.at(id);
        front.timer.reset();
        front.owner = {};
        TryNext(id);
    }
    std::vector<InboundKey> theirs;
    for (const auto& [key, each] : inbound) {
        if (key.first == ended && gone(each.run))
            theirs.push_back(key);
    }
    // Its players did not leave: a duel under way has no contest.
    for (const InboundKey& key : theirs)
        CloseInbound(key, true);
}

void NodeRooms::NodeEnded(const std::string& ended, const std::string& endedRun, const std::string& current,
                          bool claimed) {
    if (ended == node)
        return;
    // The run that ended, and any other of that node's but the one that it is back as.
    EndRuns(ended, [&](const std::string& each) { return each == endedRun || each != current; });
    if (!claimed)
        return;
    // Its open rooms leave the lists, which no search then offers.
    const std::string rooms = NodeKey(ended, endedRun);
    redis.Send({"SMEMBERS", rooms}, [this, rooms, holder = ended + "|" + endedRun + "|",
                                     alive = std::weak_ptr<bool>(live)](const RedisReply& reply) {
        const auto still = alive.lock();
        if (!still || !*still || reply.kind != RedisReply::Kind::Array)
            return;
        std::vector<RedisCommand> commands;
        for (const RedisReply& item : reply.items) {
            const std::size_t cut = item.text.find('\n');
            if (cut == std::string::npos)
                continue;
            const std::string entry = item.text.substr(cut + 1);
            if (entry.empty()) {
                // A game id that one of its rooms held: its maker may make it again.
                commands.push_back({"EVAL", std::string(kUnlock), "1", item.text.substr(0, cut), holder});
                continue;
            }
            commands.push_back({"ZREM", item.text.substr(0, cut), entry});
            commands.push_back({"DEL", DataKey(entry)});
        }
        commands.push_back({"DEL", rooms});
        redis.SendAll(std::move(commands), [](const std::vector<RedisReply>&) {});
    });
}

}  // namespace Server
