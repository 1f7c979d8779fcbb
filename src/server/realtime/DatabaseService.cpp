#include "server/realtime/DatabaseService.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>
#include <unordered_set>

#include "engine/base/Log.h"
#include "server/Secrets.h"
#include "server/realtime/GameInvitations.h"
#include "server/store/Database.h"

namespace Server {

using Engine::JsonValue;
namespace Db = Wire::Database;

namespace {

/// Keys that are whole numbers come first, in their numeric order; the others follow in the order of their bytes.
struct KeyOrder {
    using is_transparent = void;

    static std::optional<std::int64_t> Number(std::string_view key) {
        if (key.empty() || key.size() > 18 || (key.size() > 1 && key[0] == '0'))
            return std::nullopt;
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
        if (error != std::errc() || end != key.data() + key.size() || number < 0)
            return std::nullopt;
        return number;
    }

    bool operator()(std::string_view a, std::string_view b) const {
        const auto x = Number(a);
        const auto y = Number(b);
        if (x && y)
            return *x < *y;
        if (x || y)
            return x.has_value();
        return a < b;
    }
};

using Db::CompareValues;

std::string PathText(const Db::Path& path) {
    return Db::WritePath(path);
}

constexpr std::size_t kMaxRefusals = 100;
/// Hex digits of a uid.
constexpr std::size_t kUidLength = 28;

}  // namespace

struct DatabaseService::Node {
    /// The value of a node without children; null where it has them.
    JsonValue leaf;
    std::map<std::string, Node, KeyOrder> children;

    bool Empty() const { return leaf.IsNull() && children.empty(); }

    JsonValue ToJson() const {
        if (children.empty())
            return leaf;
        JsonValue out = JsonValue::MakeObject();
        for (const auto& [key, child] : children)
            out.Set(key, child.ToJson());
        return out;
    }

    /// A node of a written value: arrays become objects keyed by index, placeholders the time, and nulls nothing.
    static Node From(const JsonValue& value, std::int64_t now) {
        Node node;
        if (value.IsObject()) {
            const auto& members = value.AsObject();
            if (members.size() == 1 && members.front().first == Db::kServerValue) {
                node.leaf = now;
                return node;
            }
            for (const auto& [key, member] : members) {
                Node child = From(member, now);
                if (!child.Empty())
                    node.children.emplace(key, std::move(child));
            }
        } else if (value.IsArray()) {
            const auto& items = value.AsArray();
            for (std::size_t i = 0; i < items.size(); ++i) {
                Node child = From(items[i], now);
                if (!child.Empty())
                    node.children.emplace(std::to_string(i), std::move(child));
            }
        } else {
            node.leaf = value;
        }
        return node;
    }

    const Node* Find(const Db::Path& path, std::size_t from = 0) const {
        const Node* node = this;
        for (std::size_t i = from; i < path.size() && node; ++i) {
            const auto found = node->children.find(path[i]);
            node = found == node->children.end() ? nullptr : &found->second;
        }
        return node;
    }
};

struct DatabaseService::Listener {
    Connection* connection = nullptr;
    std::int64_t lid = 0;
    Db::Path path;
    std::optional<Db::Query> query;
    /// The path and the query as text: listeners that share it share each answer.
    std::string question;
    std::multimap<std::string, Listener*>::iterator entry;
    std::size_t lastHash = 0;
    /// For a query: the children of the last answer, whether it held as many as its limit, and the child at its open
    /// end, beyond which a change to a child outside it cannot reach it.
    std::unordered_set<std::string> answerKeys;
    bool answerKnown = false;
    bool answerFull = false;
    std::string edgeKey;
    JsonValue edgeOrder;
};

struct DatabaseService::Connection {
    ConnectionId id = 0;
    DatabaseOutlet* outlet = nullptr;
    std::string player;
    std::string uid;
    std::map<std::int64_t, std::unique_ptr<Listener>> listeners;
    std::vector<Db::OnDisconnect> onDisconnect;
    std::size_t refusals = 0;
    /// A write of this connection's is queued or with the store; `waiting` holds what came after it.
    bool writing = false;
    std::deque<Db::Request> waiting;
};

namespace {

bool MayRead(const std::string& uid, const Db::Path& path) {
    if (uid.empty() || path.empty())
        return false;
    if (path[0] == "lobby" || path[0] == "leaderboards")
        return true;
    return path[0] == "players" && path.size() >= 2 && path[1] == uid;
}

/// A new room's record: only its maker waits in it, and no game is declared yet.
bool MakesRoom(const std::string& uid, const JsonValue& record) {
    if (!record.IsObject())
        return false;
    const JsonValue* waiting = record.Find("wP");
    if (!waiting || !waiting->IsObject() || waiting->AsObject().size() != 1)
        return false;
    const JsonValue* self = waiting->Find(uid);
    const JsonValue* game = record.Find("gI");
    return self && *self == JsonValue(true) && (!game || game->IsNull() || *game == JsonValue(""));
}

using Facts = std::unordered_map<std::string, DatabaseService::RoomFacts>;

/// The lobby's rooms, lobby/rooms/(room), and their index, lobby/roomInfo/(key)/(room), are written by the players
/// waiting in the room ("wP"), each allowed what the rooms do: make a room where it waits alone; join a room that is
/// not full and set or remove its own flag; as a member, ask every member to confirm (each flag rewritten, none left
/// out), remove a member that did not answer but never the room's maker, and write the room's expiry; as its maker,
/// write the room's index; declare the game once ("gI"), as a member or as the one who asked the members to confirm,
/// who has left the room by then; and remove a room that nobody else waits in, with its index entries. The rest of the
/// lobby is open to any signed-in user, but not the lobby as a whole.
bool MayWriteLobby(const DatabaseService::Node& tree, const Facts& facts, const std::string& uid, const Db::Path& path,
                   const JsonValue& value) {
    if (path.size() < 2)
        return false;
    if (path[1] != "rooms" && path[1] != "roomInfo")
        return true;
    const bool removing = value.IsNull();
    const bool inRooms = path[1] == "rooms";
    if ((inRooms && (path.size() < 3 || path.size() > 5)) || (!inRooms && path.size() != 4))
        return false;
    const std::string& roomId = inRooms ? path[2] : path[3];
    const DatabaseService::Node* room = tree.Find({"lobby", "rooms", roomId});
    const DatabaseService::Node* waiting = room ? room->Find({"wP"}) : nullptr;
    const std::size_t members = waiting ? waiting->children.size() : 0;
    const bool member = waiting && waiting->children.contains(uid);
    const auto known = facts.find(roomId);
    const DatabaseService::RoomFacts* fact = known == facts.end() ? nullptr : &known->second;
    const bool last = members == 0 || (member && members == 1);
    if (!inRooms || path.size() == 3) {
        if (!room)
            return removing || (inRooms && MakesRoom(uid, value));
        // A record is made once and then changed only in its parts; the index is its maker's to write.
        if (removing)
            return last;
        return !inRooms && member && fact && fact->maker == uid;
    }
    const bool isFlag = value.GetKind() == JsonValue::Kind::Bool;
    if (path.size() == 4) {
        if (path[3] == "wP") {
            if (!member || !value.IsObject())
                return false;
            const bool everyone = std::ranges::all_of(
                waiting->children, [&](const auto& entry) { return value.Find(entry.first) != nullptr; });
            return everyone && std::ranges::all_of(value.AsObject(), [&](const auto& entry) {
                       return waiting->children.contains(entry.first) &&
                              entry.second.GetKind() == JsonValue::Kind::Bool;
                   });
        }
        if (path[3] == "gI") {
            const DatabaseService::Node* declared = room ? room->Find({"gI"}) : nullptr;
            const bool open = !declared || declared->Empty() || declared->leaf == JsonValue("");
            const bool asker = fact && !fact->asker.empty() && fact->asker == uid;
            return room && members > 0 && open && (member || asker) && value.IsText() && !value.AsText().empty() &&
                   value.AsText().size() <= 128;
        }
        if (path[3] == "tE")
            return member && (value.GetKind() == JsonValue::Kind::Int || removing);
        return false;
    }
    if (path[3] != "wP")
        return false;
    if (path[4] != uid) {
        const DatabaseService::Node* entry = member ? waiting->Find({path[4]}) : nullptr;
        if (!entry)
            return false;
        if (!removing)
            return value == JsonValue(false);
        return entry->leaf == JsonValue(false) && fact && fact->maker != path[4];
    }
    if (removing)
        return true;
    if (!room || !isFlag)
        return false;
    const DatabaseService::Node* limit = room->Find({"lt"});
    const bool roomForOne = limit && limit->leaf.GetKind() == JsonValue::Kind::Int &&
                            static_cast<std::int64_t>(members) < limit->leaf.AsInt();
    return member || roomForOne;
}

bool LooksLikeUid(std::string_view key) {
    return key.size() == kUidLength &&
           std::ranges::all_of(key, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

/// A board entry, leaderboards/(board)/(node)/.../(uid), is written whole, by the uid that is its key, and stands in no
/// other entry.
bool MayWriteBoard(const std::string& uid, const Db::Path& path) {
    return path.size() >= 3 && path.back() == uid &&
           std::none_of(path.begin() + 1, path.end() - 1, [](const std::string& key) { return LooksLikeUid(key); });
}

bool MayWrite(const DatabaseService::Node& tree, const Facts& facts, const std::string& uid, const Db::Path& path,
              const JsonValue& value) {
    if (uid.empty() || path.empty())
        return false;
    if (path[0] == "lobby")
        return MayWriteLobby(tree, facts, uid, path, value);
    if (path[0] == "players")
        return path.size() >= 2 && path[1] == uid;
    if (path[0] == "leaderboards")
        return MayWriteBoard(uid, path);
    return false;
}

/// What a read gives: the value at the path, or the query's children as [key, value] pairs in their order.
JsonValue Evaluate(const DatabaseService::Node* node, const std::optional<Db::Query>& query, bool& isChildren) {
    isChildren = query.has_value();
    if (!query)
        return node ? node->ToJson() : JsonValue();
    struct Item {
        const std::string* key;
        const DatabaseService::Node* node;
        JsonValue order;
    };
    std::vector<Item> items;
    if (node) {
        items.reserve(node->children.size());
        for (const auto& [key, child] : node->children) {
            JsonValue order;
            if (query->orderBy == Db::Query::Order::Child) {
                const DatabaseService::Node* at = child.Find(query->child);
                order = at ? (at->children.empty() ? at->leaf : JsonValue::MakeObject()) : JsonValue();
            } else if (query->orderBy == Db::Query::Order::Value) {
                order = child.children.empty() ? child.leaf : JsonValue::MakeObject();
            }
            items.push_back(Item{.key = &key, .node = &child, .order = std::move(order)});
        }
    }
    const KeyOrder keys;
    const bool byKey = query->orderBy == Db::Query::Order::Key;
    const auto compare = [&](const Item& item, const JsonValue& bound) {
        if (byKey)
            return keys(*item.key, bound.AsText()) ? -1 : keys(bound.AsText(), *item.key) ? 1 : 0;
        return CompareValues(item.order, bound);
    };
    std::erase_if(items, [&](const Item& item) {
        if (query->equalTo && compare(item, *query->equalTo) != 0)
            return true;
        if (query->startAt && compare(item, *query->startAt) < 0)
            return true;
        return query->endAt && compare(item, *query->endAt) > 0;
    });
    if (!byKey) {
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return CompareValues(a.order, b.order) < 0; });
    }
    std::size_t first = 0;
    std::size_t last = items.size();
    if (query->limitToFirst)
        last = std::min(last, static_cast<std::size_t>(*query->limitToFirst));
    if (query->limitToLast && items.size() > static_cast<std::size_t>(*query->limitToLast))
        first = items.size() - static_cast<std::size_t>(*query->limitToLast);
    JsonValue children = JsonValue::MakeArray();
    for (std::size_t i = first; i < last; ++i)
        children.Push(JsonValue::MakeArray({JsonValue(*items[i].key), items[i].node->ToJson()}));
    return children;
}

}  // namespace

DatabaseService::DatabaseService(const Clock& clock, DatabaseKeeper& keeper, DatabaseSettings settings)
    : clock(clock), keeper(keeper), settings(settings), root(std::make_unique<Node>()) {}

DatabaseService::~DatabaseService() = default;

std::string DatabaseService::UidOf(std::string_view deviceKey) {
    return Secrets::Hash("database uid " + std::string(deviceKey)).substr(0, kUidLength);
}

void DatabaseService::Plant(const Db::Path& path, const JsonValue& value) {
    Node* node = root.get();
    std::vector<std::pair<Node*, const std::string*>> trail;
    for (const std::string& segment : path) {
        node->leaf = JsonValue();
        trail.emplace_back(node, &segment);
        node = &node->children[segment];
    }
    *node = Node::From(value, clock.Now());
    // A node left with nothing goes, and so does each parent that it leaves empty.
    while (!trail.empty() && node->Empty()) {
        auto [parent, key] = trail.back();
        trail.pop_back();
        parent->children.erase(*key);
        node = parent;
    }
}

JsonValue DatabaseService::ValueAt(const Db::Path& path) const {
    const Node* node = root->Find(path);
    return node ? node->ToJson() : JsonValue();
}

bool DatabaseService::MayOpen(const std::string& player) const {
    return std::ranges::count_if(connections, [&](const auto& entry) { return entry.second->player == player; }) <
           static_cast<std::ptrdiff_t>(settings.maxLinksPerAccount);
}

DatabaseService::ConnectionId DatabaseService::Open(DatabaseOutlet& outlet, std::string player) {
    const ConnectionId id = nextConnection++;
    auto connection = std::make_unique<Connection>();
    connection->id = id;
    connection->outlet = &outlet;
    connection->player = std::move(player);
    connections.emplace(id, std::move(connection));
    return id;
}

void DatabaseService::Receive(ConnectionId id, std::string_view frame) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    Connection& connection = *found->second;
    std::optional<std::int64_t> requestId;
    try {
        const JsonValue message = Wire::ParseMessage(frame);
        if (message.IsObject()) {
            // Only an id that the game can read back is answered with.
            if (const JsonValue* given = message.Find("id"); given && given->GetKind() == JsonValue::Kind::Int &&
                                                             given->AsInt() >= 0 &&
                                                             given->AsInt() <= Wire::kMaxRequestId)
                requestId = given->AsInt();
        }
        Db::Request request = Db::Request::Read(message);
        if (connection.writing || !connection.waiting.empty()) {
            if (connection.waiting.size() >= kMaxWaiting)
                return Refuse(connection, request.Op(), Db::Code::kTooMany, "Too many requests waiting", requestId);
            connection.waiting.push_back(std::move(request));
            return;
        }
        Handle(connection, request);
    } catch (const Wire::Invalid& invalid) {
        Refuse(connection, "", Db::Code::kInvalidRequest, invalid.what(), requestId);
    }
}

void DatabaseService::Handle(Connection& connection, Db::Request& request) {
    const auto id = request.id;
    const std::string_view op = request.Op();
    if (auto* signIn = std::get_if<Db::SignInAnonymously>(&request.body)) {
        const std::string uid = UidOf(signIn->deviceKey);
        if (!connection.uid.empty() && connection.uid != uid)
            return Refuse(connection, op, Db::Code::kPermissionDenied, "Signed in as another user already", id);
        connection.uid = uid;
        JsonValue answer = JsonValue::MakeObject({{"ev", "signedIn"}, {"uid", uid}});
        if (id)
            answer.Set("id", *id);
        return Send(connection, answer);
    }
    if (connection.uid.empty())
        return Refuse(connection, op, Db::Code::kNotSignedIn, "Not signed in", id);
    const auto ok = [&] {
        JsonValue answer = JsonValue::MakeObject({{"ev", "ok"}});
        if (id)
            answer.Set("id", *id);
        Send(connection, answer);
    };
    const auto denied = [&] { Refuse(connection, op, Db::Code::kPermissionDenied, "Permission denied", id); };
    std::visit(
        [&](auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, Db::Get>) {
                if (!MayRead(connection.uid, body.path))
                    return denied();
                bool isChildren = false;
                JsonValue value = Evaluate(root->Find(body.path), body.query, isChildren);
                JsonValue answer = JsonValue::MakeObject({{"ev", "value"}});
                if (id)
                    answer.Set("id", *id);
                answer.Set(isChildren ? "children" : "value", std::move(value));
                Send(connection, answer);
            } else if constexpr (std::is_same_v<T, Db::Set> || std::is_same_v<T, Db::Remove>) {
                JsonValue value;
                if constexpr (std::is_same_v<T, Db::Set>)
                    value = std::move(body.value);
                connection.writing = true;
                Write(Job{.answerTo = connection.id,
                          .uid = connection.uid,
                          .player = connection.player,
                          .op = std::string(op),
                          .id = id,
                          .path = std::move(body.path),
                          .value = std::move(value)});
            } else if constexpr (std::is_same_v<T, Db::Listen>) {
                if (!MayRead(connection.uid, body.path))
                    return denied();
                if (connection.listeners.contains(body.lid))
                    return Refuse(connection, op, Db::Code::kInvalidRequest, "The listener id is in use", id);
                if (connection.listeners.size() >= settings.maxListenersPerConnection)
                    return Refuse(connection, op, Db::Code::kTooMany, "Too many listeners", id);
                std::size_t accountListeners = 0;
                for (const auto& [other, held] : connections) {
                    if (held->player == connection.player)
                        accountListeners += held->listeners.size();
                }
                if (accountListeners >= settings.maxListenersPerAccount)
                    return Refuse(connection, op, Db::Code::kTooMany, "Too many listeners for this account", id);
                auto listener = std::make_unique<Listener>();
                listener->connection = &connection;
                listener->lid = body.lid;
                listener->path = std::move(body.path);
                listener->query = std::move(body.query);
                listener->question =
                    PathText(listener->path) + "?" + (listener->query ? listener->query->Write().Dump() : "");
                listener->entry = byPath.emplace(PathText(listener->path), listener.get());
                ++listenerCount;
                Listener& held = *listener;
                connection.listeners.emplace(body.lid, std::move(listener));
                ok();
                Tell(held, true);
            } else if constexpr (std::is_same_v<T, Db::Unlisten>) {
                const auto found = connection.listeners.find(body.lid);
                if (found != connection.listeners.end()) {
                    Drop(found->second.get());
                    connection.listeners.erase(found);
                }
                ok();
            } else if constexpr (std::is_same_v<T, Db::OnDisconnect>) {
                if (!MayWrite(*root, roomFacts, connection.uid, body.path, body.remove ? JsonValue() : body.value))
                    return denied();
                if (connection.onDisconnect.size() >= settings.maxOnDisconnectPerConnection)
                    return Refuse(connection, op, Db::Code::kTooMany, "Too many writes on disconnect", id);
                connection.onDisconnect.push_back(std::move(body));
                HoldFor(connection, id);
            } else if constexpr (std::is_same_v<T, Db::CancelOnDisconnect>) {
                if (std::erase_if(connection.onDisconnect,
                                  [&](const Db::OnDisconnect& on) { return Db::IsAtOrBelow(on.path, body.path); }) > 0)
                    return HoldFor(connection, id);
                ok();
            }
        },
        request.body);
}

void DatabaseService::Write(Job job) {
    jobs.push_back(std::move(job));
    Pump();
}

void DatabaseService::Pump() {
    if (pumping)
        return;
    pumping = true;
    while (!keeping) {
        if (behind) {
            // What other servers kept comes first: the writes after it are checked against it.
            behind = false;
            keeping = true;
            const std::uint64_t read = ++reads;
            keeper.CatchUp(version, [this, read](DatabaseCatchUp caught) { Caught(std::move(caught), read); });
            continue;
        }
        if (jobs.empty())
            break;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        const bool allowed = job.checked || MayWrite(*root, roomFacts, job.uid, job.path, job.value);
        const bool fits = !allowed || job.value.IsNull() || WithinQuota(job.uid, job.path, job.value);
        if ((!allowed || !fits) && !job.fresh) {
            // What another server kept may allow it: the tree reads that first.
            job.fresh = true;
            behind = true;
            jobs.push_front(std::move(job));
            continue;
        }
        // The rules see the tree as the store holds it, every write before this one kept or refused.
        if (!allowed) {
            if (const auto found = connections.find(job.answerTo); found != connections.end()) {
                Refuse(*found->second, job.op, Db::Code::kPermissionDenied, "Permission denied", job.id);
                Release(job.answerTo);
            }
            Done(job);
            continue;
        }
        if (!fits) {
            if (const auto found = connections.find(job.answerTo); found != connections.end()) {
                Refuse(*found->second, job.op, Db::Code::kTooMany, "Over this account's share of the database", job.id);
                Release(job.answerTo);
            }
            Done(job);
            continue;
        }
        // What the store keeps is what the tree will hold there: placeholders replaced, nothing kept as nothing.
        JsonValue value;
        if (!job.value.IsNull())
            value = Node::From(job.value, clock.Now()).ToJson();
        keeping = true;
        DatabaseChange change{.path = job.path, .value = value, .uid = job.uid, .player = job.player, .after = version};
        keeper.Keep(std::move(change), [this, job = std::move(job), value = std::move(value)](DatabaseKept kept) {
            Finish(job, value, std::move(kept));
        });
    }
    pumping = false;
}

void DatabaseService::Finish(Job job, const JsonValue& value, DatabaseKept kept) {
    keeping = false;
    if (kept.outcome == DatabaseKept::Outcome::Behind && ++job.behind <= kMaxBehind) {
        // Another server's change came first: the tree takes it, and this write is checked again against it.
        behind = true;
        jobs.push_front(std::move(job));
        return Pump();
    }
    const bool stored = kept.outcome == DatabaseKept::Outcome::Kept;
    if (stored) {
        // What other servers kept first, bearing on nothing that this write was judged by, reaches the tree before it.
        Take(kept.before);
        version = kept.number;
        Apply(job, value);
    }
    if (const auto found = connections.find(job.answerTo); found != connections.end()) {
        if (!stored) {
            Refuse(*found->second, job.op, Db::Code::kUnavailable, "Not kept", job.id);
        } else {
            JsonValue answer = JsonValue::MakeObject({{"ev", "ok"}});
            if (job.id)
                answer.Set("id", *job.id);
            Send(*found->second, answer);
        }
        Release(job.answerTo);
    }
    Done(job);
    Pump();
}

void DatabaseService::Done(const Job& job) {
    if (job.forget)
        keeper.Hold(*job.forget, {}, {});
}

void DatabaseService::HoldFor(Connection& connection, std::optional<std::int64_t> id) {
    std::vector<HeldWrite> writes;
    writes.reserve(connection.onDisconnect.size());
    for (const Db::OnDisconnect& on : connection.onDisconnect) {
        writes.push_back(HeldWrite{.path = on.path,
                                   .value = on.remove ? JsonValue() : on.value,
                                   .uid = connection.uid,
                                   .player = connection.player});
    }
    connection.writing = true;
    keeper.Hold(connection.id, writes, [this, link = connection.id, id] {
        const auto found = connections.find(link);
        if (found == connections.end())
            return;
        JsonValue answer = JsonValue::MakeObject({{"ev", "ok"}});
        if (id)
            answer.Set("id", *id);
        Send(*found->second, answer);
        Release(link);
    });
}

void DatabaseService::CarryOut(std::vector<HeldWrite> writes) {
    for (HeldWrite& write : writes) {
        Write(Job{.answerTo = 0,
                  .uid = std::move(write.uid),
                  .player = std::move(write.player),
                  .op = "onDisconnect",
                  .id = std::nullopt,
                  .path = std::move(write.path),
                  .value = std::move(write.value),
                  .checked = true});
    }
}

void DatabaseService::Caught(DatabaseCatchUp caught, std::uint64_t read) {
    keeping = false;
    if (caught.whole)
        Replace(*caught.whole, caught.last, caught.lobby, caught.makers);
    else
        Take(caught.changes);
    if (caught.last > version)
        behind = true;
    // The tree holds what the store held when this read began: those who asked before it began are answered.
    std::vector<std::function<void()>> ready;
    if (!behind) {
        for (auto& [after, then] : freshWaiters) {
            if (after <= read)
                ready.push_back(std::move(then));
        }
        std::erase_if(freshWaiters, [&](const auto& waiter) { return waiter.first <= read; });
    }
    Pump();
    for (const std::function<void()>& then : ready)
        then();
}

void DatabaseService::Fresh(std::function<void()> then) {
    freshWaiters.emplace_back(reads + 1, std::move(then));
    behind = true;
    Pump();
}

void DatabaseService::UseInvitations(GameInvitations* given) {
    invitations = given;
    if (!invitations)
        return;
    for (auto& [gameId, invitation] : recalled)
        invitations->Invite(gameId, std::move(invitation));
    recalled.clear();
}

void DatabaseService::Take(std::vector<DatabaseCatchUp::Numbered>& changes) {
    for (DatabaseCatchUp::Numbered& numbered : changes) {
        if (numbered.number != version + 1)
            continue;
        version = numbered.number;
        DatabaseChange& change = numbered.change;
        const Job job{.answerTo = 0,
                      .uid = std::move(change.uid),
                      .player = std::move(change.player),
                      .op = {},
                      .id = std::nullopt,
                      .path = std::move(change.path),
                      .value = change.value};
        Apply(job, change.value);
    }
}

void DatabaseService::Replace(const std::vector<std::pair<std::string, JsonValue>>& rows, std::int64_t last,
                              const std::vector<DatabaseCatchUp::Numbered>& lobby,
                              const std::vector<std::pair<std::string, std::string>>& makers) {
    root = std::make_unique<Node>();
    for (const auto& [path, value] : rows)
        Plant(Db::ReadPath(path), value);
    version = last;
    std::erase_if(roomFacts, [&](const auto& entry) { return !root->Find({"lobby", "rooms", entry.first}); });
    std::erase_if(lobbyMakers, [&](const auto& entry) { return !root->Find({"lobby", entry.first}); });
    Recall(lobby);
    // The store's record of who made each entry and room holds past the changes that it keeps.
    for (const auto& [entry, uid] : makers) {
        const Db::Path path = Db::ReadPath(entry);
        if (!root->Find(path))
            continue;
        if (path.size() == 3 && path[1] == "rooms")
            roomFacts[path[2]].maker = uid;
        else if (path.size() == 2)
            lobbyMakers[path[1]] = uid;
    }
    std::vector<Listener*> everyone;
    everyone.reserve(byPath.size());
    for (auto& [key, listener] : byPath)
        everyone.push_back(listener);
    TellAll(everyone, false);
}

void DatabaseService::Recall(const std::vector<DatabaseCatchUp::Numbered>& lobby) {
    Facts facts;
    // The uids that waited in each room, as the changes left them.
    std::unordered_map<std::string, std::unordered_set<std::string>> waiting;
    std::vector<std::pair<std::string, GameInvitations::Invitation>> declared;
    for (const DatabaseCatchUp::Numbered& numbered : lobby) {
        const DatabaseChange& change = numbered.change;
        const Db::Path& path = change.path;
        if (path.size() < 3) {
            // The lobby's rooms written whole, as a server's seed does: the rooms that it holds stand on, as they were.
            const JsonValue* rooms = &change.value;
            for (std::size_t depth = path.size(); depth < 2 && rooms; ++depth)
                rooms = rooms->IsObject() ? rooms->Find(depth == 0 ? "lobby" : "rooms") : nullptr;
            const auto held = [&](const std::string& roomId) {
                return rooms && rooms->IsObject() && rooms->Find(roomId);
            };
            std::erase_if(facts, [&](const auto& entry) { return !held(entry.first); });
            std::erase_if(waiting, [&](const auto& entry) { return !held(entry.first); });
            for (auto& [roomId, in] : waiting) {
                in.clear();
                if (const JsonValue* flags = rooms->Find(roomId)->Find("wP"); flags && flags->IsObject())
                    for (const auto& [uid, flag] : flags->AsObject())
                        in.insert(uid);
            }
            continue;
        }
        if (path[0] != "lobby" || path[1] != "rooms")
            continue;
        const std::string& roomId = path[2];
        if (path.size() == 3) {
            if (change.value.IsNull()) {
                facts.erase(roomId);
                waiting.erase(roomId);
                continue;
            }
            const auto [made, fresh] =
                facts.try_emplace(roomId, RoomFacts{.maker = change.uid, .asker = {}, .players = {}});
            if (fresh)
                made->second.players.emplace(change.uid, change.player);
            std::unordered_set<std::string>& in = waiting[roomId];
            in.clear();
            if (const JsonValue* flags = change.value.Find("wP"); flags && flags->IsObject()) {
                for (const auto& [uid, flag] : flags->AsObject())
                    in.insert(uid);
            }
            continue;
        }
        if (path[3] != "wP" && path[3] != "gI")
            continue;
        if (path[3] == "wP" && path.size() == 5) {
            if (change.value.IsNull()) {
                waiting[roomId].erase(path[4]);
                continue;
            }
            waiting[roomId].insert(path[4]);
            if (path[4] == change.uid)
                facts[roomId].players.insert_or_assign(change.uid, change.player);
            continue;
        }
        if (path.size() != 4)
            continue;
        if (path[3] == "wP") {
            std::unordered_set<std::string>& in = waiting[roomId];
            in.clear();
            if (!change.value.IsObject())
                continue;
            facts[roomId].asker = change.uid;
            for (const auto& [uid, flag] : change.value.AsObject())
                in.insert(uid);
        } else if (change.value.IsText()) {
            // As the declaration was judged where it was written: the declarer's game, for those who waited then.
            GameInvitations::Invitation invitation{.maker = change.player, .guests = {}};
            const RoomFacts& fact = facts[roomId];
            for (const std::string& uid : waiting[roomId]) {
                const auto known = fact.players.find(uid);
                if (known != fact.players.end() && !known->second.empty() &&
                    std::ranges::find(invitation.guests, known->second) == invitation.guests.end())
                    invitation.guests.push_back(known->second);
            }
            declared.emplace_back(change.value.AsText(), std::move(invitation));
        }
    }
    for (auto& [roomId, fact] : facts) {
        if (!root->Find({"lobby", "rooms", roomId}))
            continue;
        const auto [had, fresh] = roomFacts.try_emplace(roomId, fact);
        if (fresh)
            continue;
        // A maker is made once; what the store kept since is newer than what this server heard before it fell behind.
        if (had->second.maker.empty())
            had->second.maker = fact.maker;
        if (!fact.asker.empty())
            had->second.asker = fact.asker;
        for (const auto& [uid, player] : fact.players)
            had->second.players.insert_or_assign(uid, player);
    }
    for (auto& [gameId, invitation] : declared) {
        if (invitations)
            invitations->Invite(gameId, std::move(invitation));
        else
            recalled.emplace_back(gameId, std::move(invitation));
    }
}

void DatabaseService::Heard(std::int64_t number) {
    if (number <= version)
        return;
    behind = true;
    Pump();
}

void DatabaseService::Look() {
    behind = true;
    Pump();
}

void DatabaseService::Release(ConnectionId id) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    Connection& connection = *found->second;
    connection.writing = false;
    while (!connection.writing && !connection.waiting.empty()) {
        Db::Request request = std::move(connection.waiting.front());
        connection.waiting.pop_front();
        Handle(connection, request);
    }
}

void DatabaseService::Apply(const Job& job, const JsonValue& value) {
    const Db::Path& path = job.path;
    if (path.size() >= 2 && path[0] == "lobby" && path[1] != "rooms" && path[1] != "roomInfo" && !value.IsNull()) {
        if (!root->Find({"lobby", path[1]}))
            lobbyMakers[path[1]] = job.uid;
    }
    // Removing what is not there changes nothing, not even a value that stands above it.
    if (!value.IsNull() || root->Find(path))
        Plant(path, value);
    if (path.size() >= 2 && path[0] == "lobby" && !root->Find({"lobby", path[1]}))
        lobbyMakers.erase(path[1]);
    Note(job);

    const std::string text = PathText(path);
    std::vector<Listener*> touched;
    if (path.empty()) {
        for (auto& [key, listener] : byPath)
            touched.push_back(listener);
    } else {
        for (std::size_t depth = 0; depth <= path.size(); ++depth) {
            const std::string above = PathText(Db::Path(path.begin(), path.begin() + static_cast<long>(depth)));
            const auto [from, to] = byPath.equal_range(above);
            for (auto it = from; it != to; ++it)
                touched.push_back(it->second);
        }
        for (auto it = byPath.lower_bound(text + "/"); it != byPath.end() && it->first < text + "0"; ++it)
            touched.push_back(it->second);
    }
    std::erase_if(touched, [&](const Listener* listener) { return !MayChange(*listener, path); });
    TellAll(touched, false);
}

void DatabaseService::Note(const Job& job) {
    const Db::Path& path = job.path;
    if (path.empty() || path[0] != "lobby" || (path.size() >= 2 && path[1] != "rooms"))
        return;
    const auto gone = [&](const std::string& roomId) { return !root->Find({"lobby", "rooms", roomId}); };
    if (path.size() < 3) {
        std::erase_if(roomFacts, [&](const auto& entry) { return gone(entry.first); });
        return;
    }
    const std::string& roomId = path[2];
    if (gone(roomId)) {
        roomFacts.erase(roomId);
        return;
    }
    if (path.size() == 3) {
        // Only the record's making writes it whole.
        const auto [made, fresh] =
            roomFacts.try_emplace(roomId, RoomFacts{.maker = job.uid, .asker = {}, .players = {}});
        if (fresh)
            made->second.players.emplace(job.uid, job.player);
        return;
    }
    if (path.size() == 5 && path[3] == "wP" && path[4] == job.uid && !job.value.IsNull()) {
        roomFacts[roomId].players.insert_or_assign(job.uid, job.player);
        return;
    }
    if (path.size() != 4)
        return;
    if (path[3] == "wP" && job.value.IsObject()) {
        roomFacts[roomId].asker = job.uid;
    } else if (path[3] == "gI" && job.value.IsText() && invitations) {
        // The game is the declarer's, and those who wait in the room now are the ones to join it: their accounts as
        // their writes named them, whichever server they wrote through, or as their links here hold them.
        const Node* waiting = root->Find({"lobby", "rooms", roomId, "wP"});
        GameInvitations::Invitation invitation{.maker = job.player, .guests = {}};
        const auto invite = [&](const std::string& player) {
            if (!player.empty() && std::ranges::find(invitation.guests, player) == invitation.guests.end())
                invitation.guests.push_back(player);
        };
        const auto fact = roomFacts.find(roomId);
        if (waiting && fact != roomFacts.end()) {
            for (const auto& [uid, member] : waiting->children) {
                if (const auto known = fact->second.players.find(uid); known != fact->second.players.end())
                    invite(known->second);
            }
        }
        for (const auto& [id, connection] : connections) {
            if (waiting && waiting->children.contains(connection->uid))
                invite(connection->player);
        }
        invitations->Invite(job.value.AsText(), std::move(invitation));
    }
}

namespace {

/// What orders a child under a query, as the evaluation takes it.
JsonValue OrderOf(const DatabaseService::Node& child, const std::string& key, const Db::Query& query) {
    if (query.orderBy == Db::Query::Order::Key)
        return JsonValue(key);
    const DatabaseService::Node* at = query.orderBy == Db::Query::Order::Child ? child.Find(query.child) : &child;
    if (!at)
        return {};
    return at->children.empty() ? at->leaf : JsonValue::MakeObject();
}

/// Where a child stands against another in a query's order: its order, then its key.
int Against(const JsonValue& order, const std::string& key, const JsonValue& otherOrder, const std::string& otherKey,
            const Db::Query& query) {
    const KeyOrder keys;
    if (query.orderBy != Db::Query::Order::Key) {
        if (const int by = CompareValues(order, otherOrder); by != 0)
            return by;
    }
    return keys(key, otherKey) ? -1 : keys(otherKey, key) ? 1 : 0;
}

bool PassesBounds(const JsonValue& order, const std::string& key, const Db::Query& query) {
    const auto compare = [&](const JsonValue& bound) {
        if (query.orderBy == Db::Query::Order::Key) {
            const KeyOrder keys;
            return keys(key, bound.AsText()) ? -1 : keys(bound.AsText(), key) ? 1 : 0;
        }
        return CompareValues(order, bound);
    };
    if (query.equalTo && compare(*query.equalTo) != 0)
        return false;
    if (query.startAt && compare(*query.startAt) < 0)
        return false;
    return !query.endAt || compare(*query.endAt) <= 0;
}

}  // namespace

bool DatabaseService::WithinQuota(const std::string& uid, const Db::Path& path, const JsonValue& value) const {
    // The subtree that the quota counts, and its bound.
    std::size_t depth = 0;
    std::size_t bound = 0;
    const auto madeBy = [&](const auto& makers, const Db::Path& above) {
        return std::ranges::count_if(makers, [&](const auto& entry) {
            Db::Path at = above;
            at.push_back(entry.first);
            return entry.second == uid && root->Find(at);
        });
    };
    if (path[0] == "players" && path.size() >= 2) {
        depth = 2;
        bound = settings.maxPlayerBytes;
    } else if (path[0] == "leaderboards") {
        depth = path.size();
        bound = settings.maxEntryBytes;
    } else if (path[0] == "lobby" && path.size() >= 2 && (path[1] == "rooms" || path[1] == "roomInfo")) {
        depth = path[1] == "rooms" ? 3 : 4;
        bound = settings.maxRoomBytes;
        if (path[1] == "rooms" && path.size() >= 3 && !root->Find({"lobby", "rooms", path[2]})) {
            std::vector<std::pair<std::string, std::string>> makers;
            makers.reserve(roomFacts.size());
            for (const auto& [roomId, fact] : roomFacts)
                makers.emplace_back(roomId, fact.maker);
            if (madeBy(makers, {"lobby", "rooms"}) >= static_cast<std::ptrdiff_t>(settings.maxRoomsPerAccount))
                return false;
        }
    } else if (path[0] == "lobby" && path.size() >= 2) {
        // The rest of the lobby is anyone's to write: each entry is bounded, and so is how many one account made.
        depth = 2;
        bound = settings.maxPlayerBytes;
        if (!root->Find({"lobby", path[1]}) &&
            madeBy(lobbyMakers, {"lobby"}) >= static_cast<std::ptrdiff_t>(settings.maxLobbyEntriesPerAccount))
            return false;
    } else {
        return true;
    }
    const Db::Path counted(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(std::min(depth, path.size())));
    const Node* whole = root->Find(counted);
    const Node* replaced = root->Find(path);
    const std::size_t before = whole ? whole->ToJson().Dump().size() : 0;
    const std::size_t removed = replaced ? replaced->ToJson().Dump().size() : 0;
    return before - std::min(before, removed) + value.Dump().size() <= bound;
}

bool DatabaseService::MayChange(const Listener& listener, const Db::Path& written) const {
    // A value, or a change at or above the query's own node, may change anything.
    if (!listener.query || !listener.answerKnown || written.size() <= listener.path.size())
        return true;
    const std::string& key = written[listener.path.size()];
    if (listener.answerKeys.contains(key))
        return true;
    const Db::Query& query = *listener.query;
    const Node* parent = root->Find(listener.path);
    const auto child = parent ? parent->children.find(key) : decltype(parent->children.end()){};
    if (!parent || child == parent->children.end())
        return false;
    const JsonValue order = OrderOf(child->second, key, query);
    if (!PassesBounds(order, key, query))
        return false;
    if (!listener.answerFull)
        return true;
    // A full window takes a newcomer only ahead of its open end.
    const int against = Against(order, key, listener.edgeOrder, listener.edgeKey, query);
    return query.limitToLast ? against > 0 : against < 0;
}

void DatabaseService::Remember(Listener& listener, const JsonValue& answer) const {
    listener.answerKnown = false;
    if (!listener.query || !answer.IsArray())
        return;
    const Db::Query& query = *listener.query;
    listener.answerKeys.clear();
    for (const JsonValue& pair : answer.AsArray())
        listener.answerKeys.insert(pair.AsArray()[0].AsText());
    const std::optional<std::int64_t> limit = query.limitToFirst ? query.limitToFirst : query.limitToLast;
    listener.answerFull = limit && static_cast<std::int64_t>(answer.AsArray().size()) >= *limit;
    if (listener.answerFull) {
        const JsonValue& edge = query.limitToLast ? answer.AsArray().front() : answer.AsArray().back();
        listener.edgeKey = edge.AsArray()[0].AsText();
        const Node* parent = root->Find(listener.path);
        const auto child = parent ? parent->children.find(listener.edgeKey) : decltype(parent->children.end()){};
        if (!parent || child == parent->children.end())
            return;
        listener.edgeOrder = OrderOf(child->second, listener.edgeKey, query);
    }
    listener.answerKnown = true;
}

void DatabaseService::Tell(Listener& listener, bool always) {
    Listener* one[] = {&listener};
    TellAll(one, always);
}

void DatabaseService::TellAll(std::span<Listener*> listeners, bool always) {
    // Those who ask the same question hear one answer, evaluated and written once.
    std::unordered_map<std::string_view, std::vector<Listener*>> byQuestion;
    for (Listener* listener : listeners)
        byQuestion[listener->question].push_back(listener);
    for (auto& [question, asking] : byQuestion) {
        Listener& first = *asking.front();
        bool isChildren = false;
        const JsonValue value = Evaluate(root->Find(first.path), first.query, isChildren);
        const std::string dump = value.Dump();
        const std::size_t hash = std::hash<std::string>{}(dump);
        const std::string head = isChildren ? R"(,"children":)" : R"(,"value":)";
        for (Listener* listener : asking) {
            if (!always && hash == listener->lastHash)
                continue;
            listener->lastHash = hash;
            Remember(*listener, value);
            listener->connection->outlet->Send(std::make_shared<const std::string>(
                R"({"ev":"value","lid":)" + std::to_string(listener->lid) + head + dump + "}"));
        }
    }
}

void DatabaseService::Drop(Listener* listener) {
    byPath.erase(listener->entry);
    --listenerCount;
}

void DatabaseService::Closed(ConnectionId id) {
    const auto found = connections.find(id);
    if (found == connections.end())
        return;
    std::unique_ptr<Connection> connection = std::move(found->second);
    connections.erase(found);
    for (auto& [lid, listener] : connection->listeners)
        Drop(listener.get());
    connection->listeners.clear();
    // What the store held for the link is forgotten once the last of its writes is done with.
    for (std::size_t i = 0; i < connection->onDisconnect.size(); ++i) {
        Db::OnDisconnect& on = connection->onDisconnect[i];
        Write(Job{.answerTo = 0,
                  .uid = connection->uid,
                  .player = connection->player,
                  .op = "onDisconnect",
                  .id = std::nullopt,
                  .path = std::move(on.path),
                  .value = on.remove ? JsonValue() : std::move(on.value),
                  .checked = true,
                  .forget = i + 1 == connection->onDisconnect.size() ? std::optional<ConnectionId>(id) : std::nullopt});
    }
}

void DatabaseService::Send(Connection& connection, const JsonValue& message) {
    connection.outlet->Send(std::make_shared<const std::string>(message.Dump()));
}

void DatabaseService::Refuse(Connection& connection, std::string_view op, int code, std::string_view message,
                             std::optional<std::int64_t> id) {
    JsonValue answer = JsonValue::MakeObject({{"ev", "error"}, {"op", op}, {"code", code}, {"message", message}});
    if (id)
        answer.Set("id", *id);
    Send(connection, answer);
    if (++connection.refusals > kMaxRefusals)
        connection.outlet->Cut("too many refused requests");
}

void DatabaseService::KeepIn(Sql& sql, const DatabaseChange& change) {
    const std::string text = PathText(change.path);
    if (change.path.empty()) {
        sql.Execute("DELETE FROM realtime_node", {});
    } else {
        sql.Execute("DELETE FROM realtime_node WHERE path = ? OR (path >= ? AND path < ?)",
                    {text, text + "/", text + "0"});
        for (std::size_t depth = 1; depth < change.path.size() && !change.value.IsNull(); ++depth) {
            sql.Execute("DELETE FROM realtime_node WHERE path = ?",
                        {PathText(Db::Path(change.path.begin(), change.path.begin() + static_cast<long>(depth)))});
        }
    }
    const std::function<void(const std::string&, const JsonValue&)> insert = [&](const std::string& at,
                                                                                 const JsonValue& value) {
        if (value.IsObject()) {
            for (const auto& [key, member] : value.AsObject())
                insert(at.empty() ? key : at + "/" + key, member);
        } else if (!value.IsNull()) {
            sql.Execute("INSERT INTO realtime_node (path, value) VALUES (?, ?)", {at, value.Dump()});
        }
    };
    insert(text, change.value);
}

namespace {

/// The lobby's entry or room at or above `path`, whose maker the store keeps: lobby/(entry) or lobby/rooms/(room).
std::optional<Db::Path> MadeAbove(const Db::Path& path) {
    if (path.size() < 2 || path[0] != "lobby" || path[1] == "roomInfo")
        return std::nullopt;
    if (path[1] != "rooms")
        return Db::Path(path.begin(), path.begin() + 2);
    if (path.size() < 3)
        return std::nullopt;
    return Db::Path(path.begin(), path.begin() + 3);
}

/// Whether the value leaves no row in the tree: none, or objects of none.
bool Bare(const JsonValue& value) {
    if (value.IsNull())
        return true;
    return value.IsObject() &&
           std::ranges::all_of(value.AsObject(), [](const auto& member) { return Bare(member.second); });
}

/// Nothing of the tree's rows stands at or below realtime_maker.entry.
constexpr std::string_view kGone =
    "NOT EXISTS (SELECT 1 FROM realtime_node WHERE realtime_node.path = realtime_maker.entry OR "
    "(realtime_node.path >= realtime_maker.entry || '/' AND realtime_node.path < realtime_maker.entry || '0'))";

/// Keeps who made the lobby's entries and rooms as the servers' own rules count them: an entry's maker is the account
/// whose write found it absent, a room's the one whose write of its whole record found it absent or without a maker.
/// Run before the change is kept in the tree's rows.
void KeepMaker(Sql& sql, const DatabaseChange& change) {
    const std::optional<Db::Path> made = MadeAbove(change.path);
    if (!made || Bare(change.value))
        return;
    const std::string entry = PathText(*made);
    if (made->size() == 2) {
        sql.Execute(
            "INSERT INTO realtime_maker (entry, uid) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM realtime_node "
            "WHERE path = ? OR (path >= ? AND path < ?)) ON CONFLICT (entry) DO UPDATE SET uid = excluded.uid",
            {entry, change.uid, entry, entry + "/", entry + "0"});
    } else if (change.path.size() == 3) {
        sql.Execute(
            "INSERT INTO realtime_maker (entry, uid) VALUES (?, ?) ON CONFLICT (entry) DO UPDATE SET uid = "
            "excluded.uid WHERE " +
                std::string(kGone),
            {entry, change.uid});
    }
}

/// Takes away the makers of the entries and rooms that the change removed. Run after the change is kept in the tree's
/// rows.
void DropMakers(Sql& sql, const DatabaseChange& change) {
    if (const std::optional<Db::Path> made = MadeAbove(change.path)) {
        if (Bare(change.value))
            sql.Execute("DELETE FROM realtime_maker WHERE entry = ? AND " + std::string(kGone), {PathText(*made)});
        return;
    }
    // A write above them, of the lobby's rooms, the whole lobby or the whole tree, keeps the makers of the entries and
    // rooms that still stand.
    const Db::Path& path = change.path;
    if (path.size() > 2 || (!path.empty() && path[0] != "lobby") || (path.size() == 2 && path[1] != "rooms"))
        return;
    if (path.empty()) {
        sql.Execute("DELETE FROM realtime_maker WHERE " + std::string(kGone), {});
        return;
    }
    const std::string text = PathText(path);
    sql.Execute("DELETE FROM realtime_maker WHERE entry >= ? AND entry < ? AND " + std::string(kGone),
                {text + "/", text + "0"});
}

/// Keeps the change in the tree's rows and in the list of changes, as the store's `number`th.
void Record(Sql& sql, const DatabaseChange& change, std::int64_t number) {
    KeepMaker(sql, change);
    DatabaseService::KeepIn(sql, change);
    DropMakers(sql, change);
    sql.Execute("INSERT INTO realtime_change (change_number, path, value, uid, player) VALUES (?, ?, ?, ?, ?)",
                {number, PathText(change.path), change.value.Dump(), change.uid, change.player});
    sql.Execute("DELETE FROM realtime_change WHERE change_number <= ?", {number - DatabaseService::kKeptChanges});
}

std::int64_t LastChange(Sql& sql) {
    const std::optional<SqlValue> last = sql.QueryOne("SELECT last_change FROM realtime_version WHERE id = 1", {});
    return last ? AsInt(*last) : 0;
}

/// A row of the kept changes: its number, path, value, uid and player.
DatabaseCatchUp::Numbered NumberedOf(const SqlRow& row) {
    return {.number = AsInt(row[0]),
            .change = DatabaseChange{.path = Db::ReadPath(AsText(row[1])),
                                     .value = JsonValue::Parse(AsText(row[2])),
                                     .uid = AsText(row[3]),
                                     .player = AsText(row[4]),
                                     .after = AsInt(row[0]) - 1}};
}

/// The kept changes of the lobby's rooms, and of the paths above them, in their order.
std::vector<DatabaseCatchUp::Numbered> ReadLobbyChanges(Sql& sql) {
    std::vector<DatabaseCatchUp::Numbered> changes;
    const std::vector<SqlRow> rows = sql.Query(
        "SELECT change_number, path, value, uid, player FROM realtime_change"
        " WHERE path LIKE ? OR path = ? OR path = ? OR path = ? ORDER BY change_number",
        {std::string("lobby/rooms/%"), std::string("lobby/rooms"), std::string("lobby"), std::string()});
    for (const SqlRow& row : rows) {
        try {
            changes.push_back(NumberedOf(row));
        } catch (const std::exception&) {
            continue;
        }
    }
    return changes;
}

std::vector<std::pair<std::string, std::string>> ReadMakers(Sql& sql) {
    std::vector<std::pair<std::string, std::string>> makers;
    for (const SqlRow& row : sql.Query("SELECT entry, uid FROM realtime_maker", {}))
        makers.emplace_back(AsText(row[0]), AsText(row[1]));
    return makers;
}

std::vector<std::pair<std::string, JsonValue>> ReadRows(Sql& sql) {
    std::vector<std::pair<std::string, JsonValue>> rows;
    for (const SqlRow& row : sql.Query("SELECT path, value FROM realtime_node", {}))
        rows.emplace_back(AsText(row[0]), JsonValue::Parse(AsText(row[1])));
    return rows;
}

}  // namespace

bool DatabaseService::Bears(const DatabaseChange& first, const DatabaseChange& write) {
    const Db::Path& at = write.path;
    const Db::Path& changed = first.path;
    // An account's quotas count everything that it wrote.
    if (first.uid == write.uid || at.empty() || changed.empty())
        return true;
    const auto onLine = [&](const Db::Path& scope) {
        return Db::IsAtOrBelow(changed, scope) || Db::IsAtOrBelow(scope, changed);
    };
    const auto upTo = [&](std::size_t depth) {
        return Db::Path(at.begin(), at.begin() + static_cast<std::ptrdiff_t>(std::min(depth, at.size())));
    };
    // Only its own writes add to the rooms and entries that an account made; a removal by anyone may take from them.
    const bool removes = first.value.IsNull();
    if (at[0] == "players")
        return onLine(upTo(2));
    if (at[0] == "lobby" && at.size() >= 3 && at[1] == "rooms")
        return onLine(upTo(3)) || (removes && onLine({"lobby", "rooms"}));
    if (at[0] == "lobby" && at.size() == 4 && at[1] == "roomInfo")
        return onLine(at) || onLine({"lobby", "rooms", at[3]});
    if (at[0] == "lobby" && at.size() >= 2 && at[1] != "rooms" && at[1] != "roomInfo") {
        const bool openLobby = changed.size() < 2 || (changed[1] != "rooms" && changed[1] != "roomInfo");
        return onLine(upTo(2)) || (removes && openLobby && onLine({"lobby"}));
    }
    // A board entry, and every write that the rules judge by its path alone.
    return onLine(at);
}

DatabaseKept DatabaseService::KeepIf(Sql& sql, const DatabaseChange& change) {
    // The version's row is held to the end of the transaction, so that the writers of every server on the store take
    // turns, and each reads under it what the others kept before its turn.
    sql.Execute("UPDATE realtime_version SET last_change = last_change WHERE id = 1", {});
    const std::int64_t last = LastChange(sql);
    DatabaseKept kept{.outcome = DatabaseKept::Outcome::Behind, .number = 0, .before = {}};
    // A tree ahead of the store, or too far behind it, catches up first.
    if (last < change.after || last - change.after > kCatchUpBatch)
        return kept;
    if (last > change.after) {
        DatabaseCatchUp since = ReadSince(sql, change.after);
        if (since.whole || static_cast<std::int64_t>(since.changes.size()) != last - change.after)
            return kept;
        // A change that bears on this one sends it back to be judged again against the tree with that change.
        if (std::ranges::any_of(since.changes, [&](const auto& first) { return Bears(first.change, change); }))
            return kept;
        kept.before = std::move(since.changes);
    }
    sql.Execute("UPDATE realtime_version SET last_change = ? WHERE id = 1", {last + 1});
    Record(sql, change, last + 1);
    kept.outcome = DatabaseKept::Outcome::Kept;
    kept.number = last + 1;
    return kept;
}

std::int64_t DatabaseService::KeepNext(Sql& sql, const DatabaseChange& change) {
    sql.Execute("UPDATE realtime_version SET last_change = last_change + 1 WHERE id = 1", {});
    const std::int64_t number = LastChange(sql);
    Record(sql, change, number);
    return number;
}

DatabaseCatchUp DatabaseService::ReadSince(Sql& sql, std::int64_t after) {
    DatabaseCatchUp caught;
    caught.last = LastChange(sql);
    if (caught.last == after)
        return caught;
    std::vector<SqlRow> rows;
    if (caught.last > after) {
        rows = sql.Query(
            "SELECT change_number, path, value, uid, player FROM realtime_change WHERE change_number > ?"
            " ORDER BY change_number LIMIT ?",
            {after, kCatchUpBatch});
    }
    // A tree further behind than the changes kept, or ahead of a store put back from a copy, reads the whole.
    if (rows.empty() || AsInt(rows.front()[0]) != after + 1) {
        caught.whole = ReadRows(sql);
        caught.lobby = ReadLobbyChanges(sql);
        caught.makers = ReadMakers(sql);
        return caught;
    }
    for (const SqlRow& row : rows)
        caught.changes.push_back(NumberedOf(row));
    return caught;
}

void DatabaseService::LoadFrom(Sql& sql, DatabaseService& service) {
    const std::int64_t last = LastChange(sql);
    service.Replace(ReadRows(sql), last, ReadLobbyChanges(sql), ReadMakers(sql));
}

}  // namespace Server
