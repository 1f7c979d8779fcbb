#include "server/realtime/DatabaseService.h"

#include <algorithm>
#include <charconv>

#include "engine/base/Log.h"
#include "server/Secrets.h"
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
    std::multimap<std::string, Listener*>::iterator entry;
    std::size_t lastHash = 0;
};

struct DatabaseService::Connection {
    ConnectionId id = 0;
    DatabaseOutlet* outlet = nullptr;
    std::string player;
    std::string uid;
    std::map<std::int64_t, std::unique_ptr<Listener>> listeners;
    std::vector<Db::OnDisconnect> onDisconnect;
    std::size_t refusals = 0;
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

/// The lobby's rooms, lobby/rooms/(room), and their index, lobby/roomInfo/(key)/(room), are written by the players
/// waiting in the room ("wP"), each allowed what the rooms do: make a room where it waits alone; join a room that is
/// not full and set or remove its own flag; as a member, ask the members to confirm (every flag rewritten), remove a
/// member that did not answer, write the room's expiry and index, and remove the room; declare the game once ("gI")
/// while others wait for it, by anyone, since the one who declares it has left the room by then; and remove a room that
/// nobody waits in, with its index entries. The rest of the lobby is open to any signed-in user.
bool MayWriteLobby(const DatabaseService::Node& tree, const std::string& uid, const Db::Path& path,
                   const JsonValue& value) {
    if (path.size() < 2 || (path[1] != "rooms" && path[1] != "roomInfo"))
        return true;
    const bool removing = value.IsNull();
    const bool inRooms = path[1] == "rooms";
    if ((inRooms && (path.size() < 3 || path.size() > 5)) || (!inRooms && path.size() != 4))
        return false;
    const DatabaseService::Node* room = tree.Find({"lobby", "rooms", inRooms ? path[2] : path[3]});
    const DatabaseService::Node* waiting = room ? room->Find({"wP"}) : nullptr;
    const std::size_t members = waiting ? waiting->children.size() : 0;
    const bool member = waiting && waiting->children.contains(uid);
    if (!inRooms || path.size() == 3) {
        if (!room)
            return removing || (inRooms && MakesRoom(uid, value));
        // A record is made once and then changed only in its parts; an index entry is its members' to write.
        if (removing)
            return member || members == 0;
        return member && !inRooms;
    }
    const bool isFlag = value.GetKind() == JsonValue::Kind::Bool;
    if (path.size() == 4) {
        if (path[3] == "wP") {
            if (!member || !value.IsObject() || value.AsObject().empty())
                return false;
            return std::ranges::all_of(value.AsObject(), [&](const auto& entry) {
                return waiting->children.contains(entry.first) && entry.second.GetKind() == JsonValue::Kind::Bool;
            });
        }
        if (path[3] == "gI") {
            const DatabaseService::Node* declared = room ? room->Find({"gI"}) : nullptr;
            const bool open = !declared || declared->Empty() || declared->leaf == JsonValue("");
            return room && members > 0 && open && value.IsText() && !value.AsText().empty() &&
                   value.AsText().size() <= 128;
        }
        if (path[3] == "tE")
            return member && (value.GetKind() == JsonValue::Kind::Int || removing);
        return false;
    }
    if (path[3] != "wP")
        return false;
    if (path[4] != uid)
        return member && (removing || value == JsonValue(false));
    if (removing)
        return true;
    if (!room || !isFlag)
        return false;
    const DatabaseService::Node* limit = room->Find({"lt"});
    const bool roomForOne = limit && limit->leaf.GetKind() == JsonValue::Kind::Int &&
                            static_cast<std::int64_t>(members) < limit->leaf.AsInt();
    return member || roomForOne;
}

bool MayWrite(const DatabaseService::Node& tree, const std::string& uid, const Db::Path& path, const JsonValue& value) {
    if (uid.empty() || path.empty())
        return false;
    if (path[0] == "lobby")
        return MayWriteLobby(tree, uid, path, value);
    if (path[0] == "players")
        return path.size() >= 2 && path[1] == uid;
    if (path[0] == "leaderboards")
        return path.size() >= 3 && std::find(path.begin() + 2, path.end(), uid) != path.end();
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
    return Secrets::Hash("database uid " + std::string(deviceKey)).substr(0, 28);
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
                if (!MayWrite(*root, connection.uid, body.path, value))
                    return denied();
                Write(std::move(body.path), std::move(value), connection.id, id);
            } else if constexpr (std::is_same_v<T, Db::Listen>) {
                if (!MayRead(connection.uid, body.path))
                    return denied();
                if (connection.listeners.contains(body.lid))
                    return Refuse(connection, op, Db::Code::kInvalidRequest, "The listener id is in use", id);
                if (connection.listeners.size() >= settings.maxListenersPerConnection)
                    return Refuse(connection, op, Db::Code::kTooMany, "Too many listeners", id);
                auto listener = std::make_unique<Listener>();
                listener->connection = &connection;
                listener->lid = body.lid;
                listener->path = std::move(body.path);
                listener->query = std::move(body.query);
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
                if (!MayWrite(*root, connection.uid, body.path, body.remove ? JsonValue() : body.value))
                    return denied();
                if (connection.onDisconnect.size() >= settings.maxOnDisconnectPerConnection)
                    return Refuse(connection, op, Db::Code::kTooMany, "Too many writes on disconnect", id);
                connection.onDisconnect.push_back(std::move(body));
                ok();
            } else if constexpr (std::is_same_v<T, Db::CancelOnDisconnect>) {
                std::erase_if(connection.onDisconnect,
                              [&](const Db::OnDisconnect& on) { return Db::IsAtOrBelow(on.path, body.path); });
                ok();
            }
        },
        request.body);
}

void DatabaseService::Write(Db::Path path, JsonValue value, ConnectionId answerTo, std::optional<std::int64_t> id) {
    // Removing what is not there changes nothing, not even a value that stands above it.
    if (value.IsNull() && !root->Find(path))
        value = JsonValue();
    else
        Plant(path, value);
    // What the store keeps is what the tree now holds there, placeholders replaced.
    DatabaseChange change{.path = path, .value = ValueAt(path)};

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
    for (Listener* listener : touched)
        Tell(*listener, false);

    keeper.Keep(std::move(change), [this, answerTo, id](bool kept) {
        const auto found = connections.find(answerTo);
        if (found == connections.end())
            return;
        if (!kept)
            return Refuse(*found->second, "set", Db::Code::kUnavailable, "Not kept", id);
        JsonValue answer = JsonValue::MakeObject({{"ev", "ok"}});
        if (id)
            answer.Set("id", *id);
        Send(*found->second, answer);
    });
}

void DatabaseService::Tell(Listener& listener, bool always) {
    bool isChildren = false;
    JsonValue value = Evaluate(root->Find(listener.path), listener.query, isChildren);
    std::string dump = value.Dump();
    const std::size_t hash = std::hash<std::string>{}(dump);
    if (!always && hash == listener.lastHash)
        return;
    listener.lastHash = hash;
    JsonValue message = JsonValue::MakeObject({{"ev", "value"}, {"lid", listener.lid}});
    message.Set(isChildren ? "children" : "value", std::move(value));
    Send(*listener.connection, message);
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
    for (Db::OnDisconnect& on : connection->onDisconnect)
        Write(std::move(on.path), on.remove ? JsonValue() : std::move(on.value), 0, std::nullopt);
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

void DatabaseService::LoadFrom(Sql& sql, DatabaseService& service) {
    for (const SqlRow& row : sql.Query("SELECT path, value FROM realtime_node", {}))
        service.Plant(Db::ReadPath(AsText(row[0])), JsonValue::Parse(AsText(row[1])));
}

}  // namespace Server
