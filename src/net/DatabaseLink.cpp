/*
 * Speaks the database's protocol over a WebSocket and hands its answers to the game. Request
 * checks and numbers each message, notes it in `pending` and gives it to the worker; the network
 * thread puts what comes back into `arrivals`. Service, which the owner must call regularly, takes
 * those out and runs the callbacks, including failures that Fail has set aside. Each opening of
 * the link gets a new generation, by which leftovers of an earlier one are told apart. Listeners
 * outlive a link and are sent again on the next.
 */
#include "net/DatabaseLink.h"

#include "engine/base/Log.h"

namespace Net {

namespace Db = Wire::Database;
using Engine::DatabaseResult;
using Engine::DatabaseSnapshot;
using Engine::JsonValue;

namespace {

constexpr std::string_view kService = "the database";
constexpr std::string_view kNoConnection = "Not connected to the database";

// Keeps "no query" as it is. The child path is read only when ordering by child and stays empty
// otherwise. It is called while a request is being made, so that a Wire::Invalid thrown here
// becomes that request's failure.
std::optional<Db::Query> ToWire(const std::optional<Engine::DatabaseQuery>& query) {
    if (!query)
        return std::nullopt;
    Db::Query wire{.orderBy = query->orderBy == Engine::DatabaseQuery::Order::Child   ? Db::Query::Order::Child
                              : query->orderBy == Engine::DatabaseQuery::Order::Value ? Db::Query::Order::Value
                                                                                      : Db::Query::Order::Key,
                   .child = {},
                   .startAt = query->startAt,
                   .endAt = query->endAt,
                   .equalTo = query->equalTo,
                   .limitToFirst = query->limitToFirst,
                   .limitToLast = query->limitToLast};
    if (wire.orderBy == Db::Query::Order::Child)
        wire.child = Db::ReadPath(query->child, "query.child");
    return wire;
}

// "a/b/c" gives "c", a path without a slash gives itself, and "a/" gives an empty key.
std::string LastKey(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An answer carries either a list of children or a single value, and the snapshot gets both views.
// From a list, the children keep the order answered and an object is built of them; an empty list
// leaves the default value. From a single value, children are filled in only if it is an object.
DatabaseSnapshot SnapshotOf(std::string key, const Db::Value& answer) {
    DatabaseSnapshot snapshot{.key = std::move(key), .value = JsonValue(), .children = {}};
    if (answer.children) {
        snapshot.children = *answer.children;
        if (!snapshot.children.empty()) {
            snapshot.value = JsonValue::MakeObject();
            for (const auto& [child, value] : snapshot.children)
                snapshot.value.Set(child, value);
        }
    } else {
        snapshot.value = answer.value;
        if (snapshot.value.IsObject())
            snapshot.children.assign(snapshot.value.AsObject().begin(), snapshot.value.AsObject().end());
    }
    return snapshot;
}

}  // namespace

// `arrivals` has to be constructed before `worker`, whose receiver keeps a pointer to it. Being
// held by pointer, it also stays at one address.
DatabaseLink::DatabaseLink(std::string url, std::function<std::string()> token, std::function<std::string()> deviceKey,
                           const DatabaseLimits& limits)
    : url(std::move(url)),
      token(std::move(token)),
      deviceKey(std::move(deviceKey)),
      limits(limits),
      arrivals(std::make_unique<Queue>(std::string(kService))),
      worker(std::make_unique<WebSocketWorker>(WebSocketSettings{.connectTimeout = limits.connectTimeout,
                                                                 .silence = limits.silence,
                                                                 .maxFrameBytes = Db::kMaxFrameBytes,
                                                                 .service = std::string(kService),
                                                                 .transport = limits.transport},
                                               arrivals->Receiver())) {}

DatabaseLink::~DatabaseLink() {
    // The network thread ends first, so that nothing arrives at what is already gone.
    worker.reset();
}

// Does nothing when already online. An address that does not parse or may not go in the clear is
// logged and leaves the link offline, with pending requests and generation unchanged.
void DatabaseLink::GoOnline() {
    if (online)
        return;
    WebSocketAddress address;
    try {
        address = WebSocketAddress::Parse(url, kService);
    } catch (const std::exception& failure) {
        Engine::Log::Warning(failure.what());
        return;
    }
    std::string secret = token ? token() : "";
    if (!address.secure && !limits.transport.MayGoInTheClear(address.host)) {
        Engine::Log::Warning(std::string("The database: ") + kClearRefusal);
        return;
    }
    // What an earlier link left unanswered will not be answered now.
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.generation != generation) {
            ++it;
            continue;
        }
        Fail(std::move(it->second.done), std::string(kNoConnection));
        it = pending.erase(it);
    }
    // From here Deliver drops what the earlier link still brings: once 4 is open, a late answer or
    // closing marked 3 is ignored.
    ++generation;
    // Means that a link has been asked for, not that the connection stands yet.
    online = true;
    worker->Open(std::move(address), std::move(secret), "", generation);
    // A new link knows nothing of the earlier sign-in, so it is repeated first and the listeners
    // follow under their old ids. No callback is needed, since Deliver stores the uid by itself.
    if (signedIn) {
        Request([this] { return Db::SignInAnonymously{.deviceKey = deviceKey()}; }, "", nullptr);
        for (const auto& [id, listening] : listeners)
            SendListen(id, listening);
    }
}

// Pending requests are not failed here. That happens when the link's closing is delivered, or at
// the next GoOnline.
void DatabaseLink::GoOffline() {
    if (!online)
        return;
    online = false;
    uid.clear();
    worker->Close();
}

void DatabaseLink::Fail(Engine::DatabaseDone done, std::string error) {
    if (!done)
        return;
    // Set aside instead of called, so that a caller never gets its failure from within its own
    // request.
    ended.emplace_back([done = std::move(done), error = std::move(error)] {
        done(DatabaseResult{.error = error, .code = 0, .snapshot = {}, .uid = {}});
    });
}

// `make` runs before this returns, so callers may capture their arguments by reference, and not at
// all when offline. Exceptions of type Wire::Invalid from building or checking the message become
// a failure of `done`. `key` is kept to name the snapshot when the answer comes.
void DatabaseLink::Request(const std::function<Db::RequestBody()>& make, std::string key, Engine::DatabaseDone done) {
    if (!online)
        return Fail(std::move(done), std::string(kNoConnection));
    const std::int64_t id = nextRequest++;
    std::string text;
    try {
        const Db::Request request{.body = make(), .id = id};
        // The same checks as the server's, so that a request it would refuse does not go.
        const JsonValue message = request.Write();
        (void)Db::Request::Read(message);
        text = message.Dump();
    } catch (const Wire::Invalid& invalid) {
        return Fail(std::move(done), std::string("The request does not read: ") + invalid.what());
    }
    // A message of exactly the limit still goes.
    if (text.size() > Db::kMaxFrameBytes)
        return Fail(std::move(done), "The request is too large");
    pending.emplace(id, Pending{.generation = generation, .key = std::move(key), .done = std::move(done)});
    worker->Send(std::move(text));
}

void DatabaseLink::SignInAnonymously(Engine::DatabaseDone done) {
    Request(
        [this] {
            // Set within `make`, so that a sign-in tried while offline is not remembered and only
            // one made on a link is repeated later.
            signedIn = true;
            return Db::SignInAnonymously{.deviceKey = deviceKey()};
        },
        "", std::move(done));
}

void DatabaseLink::Get(const std::string& path, const std::optional<Engine::DatabaseQuery>& query,
                       Engine::DatabaseDone done) {
    Request([&] { return Db::Get{.path = Db::ReadPath(path), .query = ToWire(query)}; }, LastKey(path),
            std::move(done));
}

void DatabaseLink::Set(const std::string& path, const JsonValue& value, Engine::DatabaseDone done) {
    Request([&] { return Db::Set{.path = Db::ReadPath(path), .value = value}; }, LastKey(path), std::move(done));
}

void DatabaseLink::Remove(const std::string& path, Engine::DatabaseDone done) {
    Request([&] { return Db::Remove{.path = Db::ReadPath(path)}; }, LastKey(path), std::move(done));
}

// The listener's own id goes along as `lid`, and Deliver finds the listener by it. A refusal is
// only logged; the listener stays registered and is sent again with the next link.
void DatabaseLink::SendListen(ListenerId id, const Listening& listening) {
    Request(
        [&] { return Db::Listen{.lid = id, .path = Db::ReadPath(listening.path), .query = ToWire(listening.query)}; },
        LastKey(listening.path),
        [path = listening.path](const DatabaseResult& result) {
            // The path was copied for this message, as the listener may be gone by the time the
            // answer comes.
            if (result.Faulted())
                Engine::Log::Warning("The database does not let the game listen to " + path + ": " + result.error);
        });
}

// Registers first and sends only when online. Otherwise the listener waits for GoOnline, which
// sends it after repeating the sign-in.
DatabaseLink::ListenerId DatabaseLink::Listen(const std::string& path,
                                              const std::optional<Engine::DatabaseQuery>& query,
                                              std::function<void(const DatabaseSnapshot&)> changed) {
    const ListenerId id = nextListener++;
    const Listening& listening =
        listeners.emplace(id, Listening{.path = path, .query = query, .changed = std::move(changed)}).first->second;
    if (online)
        SendListen(id, listening);
    return id;
}

void DatabaseLink::Unlisten(ListenerId id) {
    // Erased before the server is told, so values already on their way find no listener and are
    // dropped. An unknown id, or a second call, does nothing.
    if (!listeners.erase(id))
        return;
    if (online)
        Request([id] { return Db::Unlisten{.lid = id}; }, "", nullptr);
}

// Shares one message type with OnDisconnectRemove; the `remove` flag tells the two apart.
void DatabaseLink::OnDisconnectSet(const std::string& path, const JsonValue& value, Engine::DatabaseDone done) {
    Request([&] { return Db::OnDisconnect{.remove = false, .path = Db::ReadPath(path), .value = value}; },
            LastKey(path), std::move(done));
}

void DatabaseLink::OnDisconnectRemove(const std::string& path, Engine::DatabaseDone done) {
    Request([&] { return Db::OnDisconnect{.remove = true, .path = Db::ReadPath(path), .value = JsonValue()}; },
            LastKey(path), std::move(done));
}

void DatabaseLink::CancelOnDisconnect(const std::string& path, Engine::DatabaseDone done) {
    Request([&] { return Db::CancelOnDisconnect{.path = Db::ReadPath(path)}; }, LastKey(path), std::move(done));
}

void DatabaseLink::Service() {
    std::deque<std::function<void()>> told;
    // The swap lets a callback make requests that fail at once: they land in the emptied list and
    // are told in the next Service, not in this loop.
    told.swap(ended);
    for (const auto& tell : told)
        tell();
    // The batch is taken whole, so callbacks run without the lock of `arrivals`. If one of them
    // reopens the link, the rest of the batch is of an old generation and is dropped.
    for (const Queue::Arrival& arrival : arrivals->Take())
        Deliver(arrival);
}

void DatabaseLink::Deliver(const Queue::Arrival& arrival) {
    if (arrival.generation != generation)
        return;
    if (arrival.kind == Queue::Arrival::Kind::Closed) {
        online = false;
        uid.clear();
        // Collected first and called afterwards, because a callback may make requests or go online
        // and so change `pending` during the walk.
        std::vector<Engine::DatabaseDone> failed;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->second.generation == arrival.generation) {
                failed.push_back(std::move(it->second.done));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (const Engine::DatabaseDone& done : failed) {
            if (done)
                done(DatabaseResult{.error = arrival.reason, .code = 0, .snapshot = {}, .uid = {}});
        }
        return;
    }
    const Db::Answer& answer = *arrival.answer;
    // A value with a `lid` belongs to a listener and is handled before any request id is looked
    // at.
    if (const auto* value = std::get_if<Db::Value>(&answer.body); value && value->lid) {
        const auto found = listeners.find(*value->lid);
        if (found == listeners.end())
            return;
        // A copy, since the listener may stop listening while it is told.
        const auto changed = found->second.changed;
        if (changed)
            changed(SnapshotOf(LastKey(found->second.path), *value));
        return;
    }
    // Without an id there is no request to answer, so an error is logged and anything else is
    // dropped.
    if (!answer.id) {
        if (const auto* error = std::get_if<Db::Error>(&answer.body))
            Engine::Log::Warning("The database refused " + error->op + ": " + error->message);
        return;
    }
    const auto found = pending.find(*answer.id);
    if (found == pending.end())
        return;
    // Moved out and erased before the callback, which may add to `pending` itself.
    Pending done = std::move(found->second);
    pending.erase(found);
    DatabaseResult result;
    std::visit(
        [&](const auto& body) {
            using T = std::decay_t<decltype(body)>;
            if constexpr (std::is_same_v<T, Db::SignedIn>) {
                uid = body.uid;
                result.uid = body.uid;
            } else if constexpr (std::is_same_v<T, Db::Value>) {
                result.snapshot = SnapshotOf(done.key, body);
            } else if constexpr (std::is_same_v<T, Db::Error>) {
                // An empty message is replaced, so that the error's text is not blank.
                result.error = body.message.empty() ? "Refused" : body.message;
                result.code = body.code;
            }
        },
        answer.body);
    // Answers of other kinds come here with the result as it was built, without error or snapshot.
    if (done.done)
        done.done(result);
}

std::string DatabaseUrlOf(const std::string& root) {
    return WebSocketUrlOf(root, Db::kPath);
}

}  // namespace Net
