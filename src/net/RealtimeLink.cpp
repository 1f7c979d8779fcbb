/*
 * Keeps the client's side of the room service: it checks requests, sends them as JSON text through
 * a WebSocket worker, and turns the answers into state, room data and callbacks. A request passes
 * only in a state that allows it, and may move the state before the server has answered. Answers
 * wait in a queue until `Service` applies them in order, tells the receivers, and then reports the
 * state changes to the listener. `mutex` guards the data and is released before callbacks run;
 * `delivering` is taken before it and held throughout the telling.
 */
#include "net/RealtimeLink.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "wire/Realtime.h"

namespace Net {

namespace Realtime = Wire::Realtime;
using Engine::JsonValue;
using Engine::RealtimeState;

// The queue has to exist before the worker, which is given the queue's receiver; the order of the
// members in the class sees to that. No connection starts here, as that waits for `Connect`.
RealtimeLink::RealtimeLink(std::string url, std::function<std::string()> token, const RealtimeLimits& limits)
    : url(std::move(url)),
      token(std::move(token)),
      limits(limits),
      arrivals(std::make_unique<Queue>("the room service")),
      worker(std::make_unique<WebSocketWorker>(WebSocketSettings{.connectTimeout = limits.connectTimeout,
                                                                 .silence = limits.silence,
                                                                 .maxFrameBytes = Realtime::kMaxFrameBytes,
                                                                 .service = "the room service",
                                                                 .transport = limits.transport},
                                               arrivals->Receiver())) {}

RealtimeLink::~RealtimeLink() {
    // The network thread ends first, so that nothing arrives at what is already gone.
    worker.reset();
}

void RealtimeLink::AddCallbacks(Engine::RealtimeCallbacks& receiver) {
    // `delivering` comes before `mutex`, the order that `Service` uses too; taken the other way
    // round, two threads could block each other. It is recursive, so a receiver may add or remove
    // receivers from inside a callback.
    const std::scoped_lock told(delivering);
    const std::scoped_lock lock(mutex);
    // A receiver added twice keeps one entry and so is not told the same thing twice.
    if (std::ranges::find(this->callbacks, &receiver) == this->callbacks.end())
        this->callbacks.push_back(&receiver);
}

void RealtimeLink::RemoveCallbacks(Engine::RealtimeCallbacks& receiver) {
    // Waits until a `Service` running on another thread is through, as that may be in the middle
    // of calling this receiver.
    const std::scoped_lock told(delivering);
    const std::scoped_lock lock(mutex);
    std::erase(callbacks, &receiver);
}

void RealtimeLink::SetStateListener(std::function<void(RealtimeState, RealtimeState)> listener) {
    const std::scoped_lock lock(mutex);
    stateListener = std::move(listener);
}

// The caller holds `mutex`. The change is only recorded here, and `Service` reports it later.
// Pairs are kept rather than the last state, so that going from Disconnected to Connecting to
// Connected between two calls of `Service` still reaches the listener as two steps, in order.
void RealtimeLink::SetState(RealtimeState next) {
    if (state == next)
        return;
    stateChanges.emplace_back(state, next);
    state = next;
}

// What can be refused on this side is checked before the state moves, so a false result leaves the
// state as it was. True means only that the attempt has begun; how it ends arrives through
// `Service`.
bool RealtimeLink::Connect(const Engine::RealtimeConnectSettings& settings) {
    WebSocketAddress address;
    try {
        address = WebSocketAddress::Parse(url, "the room service");
    } catch (const std::exception& failure) {
        Engine::Log::Warning(failure.what());
        return false;
    }
    std::string secret = token ? token() : "";
    // The token goes with the upgrade request and would be readable over plain ws, so that is
    // allowed only to the hosts that the policy names. A wss address skips this check.
    if (!address.secure && !limits.transport.MayGoInTheClear(address.host)) {
        Engine::Log::Warning(std::string("The room service: ") + kClearRefusal);
        return false;
    }
    const Realtime::Request connect{.body = Realtime::Connect{.appId = settings.appId,
                                                              .appVersion = settings.appVersion,
                                                              .region = settings.region,
                                                              .build = limits.build}};
    std::string first;
    // The message is read back only for the checks in `Read`, which throws where something does
    // not fit; what it returns is not needed.
    try {
        first = connect.Write().Dump();
        (void)Realtime::Request::Read(connect.Write());
    } catch (const Wire::Invalid& invalid) {
        Engine::Log::Warning(std::string("The room service's connection does not read: ") + invalid.what());
        return false;
    }
    std::uint64_t current = 0;
    {
        // The test and the move to Connecting share one lock, so that of two threads connecting at
        // once only one gets through.
        const std::scoped_lock lock(mutex);
        if (state != RealtimeState::Disconnected)
            return false;
        // From here on `Deliver` ignores what an earlier connection left in the queue: once this
        // is 2, an arrival marked 1 is dropped.
        current = ++generation;
        SetState(RealtimeState::Connecting);
    }
    worker->Open(std::move(address), std::move(secret), std::move(first), current);
    return true;
}

// Only asks the worker to close. The state stays as it is until `Service` delivers the closing,
// which is also when the receivers hear of it.
void RealtimeLink::Disconnect() {
    worker->Close();
}

RealtimeState RealtimeLink::State() const {
    const std::scoped_lock lock(mutex);
    return state;
}

// Empty until the server has confirmed the connection, and again after the link has closed.
std::string RealtimeLink::UserId() const {
    const std::scoped_lock lock(mutex);
    return userId;
}

namespace {

/// The frame of a request, with the same checks as the server's, so that a request it would refuse is not sent.
std::optional<std::string> Frame(const JsonValue& message) {
    std::string text;
    try {
        (void)Realtime::Request::Read(message);
        text = message.Dump();
    } catch (const Wire::Invalid& invalid) {
        Engine::Log::Warning(std::string("A request to the room service does not read: ") + invalid.what());
        return std::nullopt;
    }
    // The limit applies to the written text in bytes, not to the number of values. Unlike a
    // message that does not read, one that is too long is refused without a log line.
    if (text.size() > Realtime::kMaxFrameBytes)
        return std::nullopt;
    return text;
}

}  // namespace

// False means that nothing was sent and the state did not move: the message failed its checks, is
// too long, or the state is not among `allowed`. True means that it was handed to the worker, not
// that the server accepted it.
bool RealtimeLink::Request(const JsonValue& message, std::initializer_list<RealtimeState> allowed,
                           std::optional<RealtimeState> next) {
    std::optional<std::string> text = Frame(message);
    if (!text)
        return false;
    // Held over the state check, the move and the send, so that requests from several threads
    // reach the worker in the order in which they passed the check. After one join has moved the
    // state to Joining, a second one finds Connected gone and is refused. `Send` only posts to the
    // network thread, so the lock is not held for the network.
    const std::scoped_lock lock(mutex);
    if (std::ranges::find(allowed, state) == allowed.end())
        return false;
    if (next)
        SetState(*next);
    worker->Send(std::move(*text));
    return true;
}

namespace {

// Gives the whole create request as JSON, not just the options, so that `CreateRoom` can add the
// player's props to it.
JsonValue WriteOptions(const Engine::RealtimeRoomOptions& options) {
    return Realtime::Request{.body = Realtime::CreateRoom{.room = {.name = options.name,
                                                                   .maxPlayers = options.maxPlayers,
                                                                   .publishUserId = options.publishUserId,
                                                                   .props = options.props,
                                                                   .lobbyProps = options.lobbyProps}}}
        .Write();
}

// Null in `changes` removes a key, and other values replace or add. With base {a: 1, b: 2} and
// changes {a: null, c: 3}, the first loop keeps only b, since a is named in the changes, and the
// second adds c and skips a, which gives {b: 2, c: 3}. Both arguments must be objects.
JsonValue Merged(const JsonValue& base, const JsonValue& changes) {
    JsonValue merged = JsonValue::MakeObject();
    for (const auto& [key, value] : base.AsObject()) {
        if (!changes.Find(key))
            merged.Set(key, value);
    }
    for (const auto& [key, value] : changes.AsObject()) {
        if (!value.IsNull())
            merged.Set(key, value);
    }
    return merged;
}

}  // namespace

bool RealtimeLink::SetLocalProps(const JsonValue& props) {
    if (!props.IsObject())
        return false;
    {
        // The props are remembered before anything is sent, so they stay even where the request is
        // refused for want of a connection and this returns false. `Deliver` sends the remembered
        // set once a connection is confirmed.
        const std::scoped_lock lock(mutex);
        localProps = Merged(localProps, props);
    }
    // Only the changes go out, with their nulls, because the merged set no longer shows which keys
    // were removed.
    return Request(Realtime::Request{.body = Realtime::SetPlayerProps{.props = props}}.Write(),
                   {RealtimeState::Connected, RealtimeState::Joining, RealtimeState::Joined}, std::nullopt);
}

JsonValue RealtimeLink::LocalProps() const {
    const std::scoped_lock lock(mutex);
    return localProps;
}

bool RealtimeLink::JoinRandomOrCreate(const std::string& lobby, const std::string& filter,
                                      const Engine::RealtimeRoomOptions& create) {
    JsonValue options = WriteOptions(create);
    Realtime::JoinRandomOrCreate join{.lobby = lobby, .filter = filter, .create = {}};
    join.create = {.name = create.name,
                   .maxPlayers = create.maxPlayers,
                   .publishUserId = create.publishUserId,
                   .props = create.props,
                   .lobbyProps = create.lobbyProps};
    return Request(Realtime::Request{.body = std::move(join)}.Write(), {RealtimeState::Connected},
                   RealtimeState::Joining);
}

bool RealtimeLink::CreateRoom(const Engine::RealtimeRoomOptions& options, const JsonValue& playerProps) {
    JsonValue message = WriteOptions(options);
    message.Set("playerProps", playerProps);
    {
        // Remembered as in `SetLocalProps`, so that a later connection sends these props too. The
        // lock ends before `Request`, which takes the same one, and `mutex` is not recursive.
        const std::scoped_lock lock(mutex);
        if (playerProps.IsObject())
            localProps = Merged(localProps, playerProps);
    }
    return Request(message, {RealtimeState::Connected}, RealtimeState::Joining);
}

// The state is Joining until the answer: a joined room moves it to Joined, a failure back to
// Connected. Further joins are refused in between.
bool RealtimeLink::JoinRandom(const JsonValue& expectedProps) {
    return Request(Realtime::Request{.body = Realtime::JoinRandom{.expectedProps = expectedProps}}.Write(),
                   {RealtimeState::Connected}, RealtimeState::Joining);
}

// Allowed only inside a room, and the state does not change. The sender gets no `OnEvent` for its
// own event, as `Deliver` drops events that carry the local actor.
bool RealtimeLink::RaiseEvent(int code, const JsonValue& content) {
    return Request(Realtime::Request{.body = Realtime::RaiseEvent{.code = code, .content = content}}.Write(),
                   {RealtimeState::Joined}, std::nullopt);
}

// The room stays in place until the server confirms, so `CurrentRoom` still gives it while the
// state is Leaving.
bool RealtimeLink::LeaveRoom() {
    return Request(Realtime::Request{.body = Realtime::Leave{}}.Write(), {RealtimeState::Joined},
                   RealtimeState::Leaving);
}

// A copy taken under the lock, so the caller's room does not change when later arrivals are
// applied.
std::optional<Engine::RealtimeRoom> RealtimeLink::CurrentRoom() const {
    const std::scoped_lock lock(mutex);
    return room;
}

// Meant to be called again and again by the game; callbacks and the listener run on the calling
// thread. Receivers are told of all the arrivals taken before the listener hears of any state
// change, so `State` may already be ahead of what the listener was last told.
void RealtimeLink::Service() {
    const std::scoped_lock told(delivering);
    for (const Queue::Arrival& arrival : arrivals->Take())
        Deliver(arrival);
    std::vector<std::pair<RealtimeState, RealtimeState>> changes;
    std::function<void(RealtimeState, RealtimeState)> listener;
    {
        // The changes and the listener are taken out under the lock and used after it, so that the
        // listener can call back into the link without locking `mutex` twice. Changes it causes
        // wait for the next `Service`. With no listener set, the changes taken are dropped.
        const std::scoped_lock lock(mutex);
        changes.swap(stateChanges);
        listener = stateListener;
    }
    if (listener) {
        for (const auto& [previous, next] : changes)
            listener(previous, next);
    }
}

// Works in two steps: under `mutex` it applies the arrival to the state and the room and prepares
// `call`; then, with the lock released, it makes that call on each receiver. A receiver that asks
// for `State` or `CurrentRoom` therefore sees the arrival already applied.
void RealtimeLink::Deliver(const Queue::Arrival& arrival) {
    using Callback = std::function<void(Engine::RealtimeCallbacks&)>;
    Callback call;
    {
        const std::scoped_lock lock(mutex);
        if (arrival.generation != generation)
            return;
        if (arrival.kind == Queue::Arrival::Kind::Closed) {
            // The room and user belong to the connection and go with it. `localProps` stays, to be
            // sent again on the next one.
            SetState(RealtimeState::Disconnected);
            room.reset();
            userId.clear();
            call = [reason = arrival.reason](Engine::RealtimeCallbacks& receiver) { receiver.OnDisconnected(reason); };
        } else {
            const auto toPlayer = [](const Realtime::Player& player) {
                return Engine::RealtimePlayer{.actor = player.actor, .userId = player.userId, .props = player.props};
            };
            std::visit(
                [&](const auto& body) {
                    using T = std::decay_t<decltype(body)>;
                    if constexpr (std::is_same_v<T, Realtime::Connected>) {
                        userId = body.userId;
                        // A new connection holds none of the player's props, and what was set while there was none
                        // went nowhere. They go out ahead of anything that the connected state lets through, so
                        // that no room sees this player without them.
                        if (!localProps.AsObject().empty()) {
                            // Goes straight to the worker, as `Request` would lock `mutex` a
                            // second time on this thread and would also refuse, the state not
                            // being Connected yet.
                            if (std::optional<std::string> props = Frame(
                                    Realtime::Request{.body = Realtime::SetPlayerProps{.props = localProps}}.Write()))
                                worker->Send(std::move(*props));
                        }
                        SetState(RealtimeState::Connected);
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnConnected(); };
                    } else if constexpr (std::is_same_v<T, Realtime::Disconnected>) {
                        // Only logged: it is the closing of the link that moves the state and
                        // tells the receivers.
                        Engine::Log::Warning("The room service refused the connection: " + body.cause);
                    } else if constexpr (std::is_same_v<T, Realtime::CreatedRoom>) {
                        // The state stays Joining, since only the answer with the joined room
                        // brings the room's data.
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnCreatedRoom(); };
                    } else if constexpr (std::is_same_v<T, Realtime::JoinedRoom>) {
                        Engine::RealtimeRoom joined{.name = body.room.name,
                                                    .maxPlayers = body.room.maxPlayers,
                                                    .props = body.room.props,
                                                    .players = {},
                                                    .localActor = body.actor};
                        // Keyed by actor number, so that later arrivals about a player find the
                        // entry directly.
                        for (const Realtime::Player& player : body.room.players)
                            joined.players[player.actor] = toPlayer(player);
                        room = std::move(joined);
                        SetState(RealtimeState::Joined);
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnJoinedRoom(); };
                    } else if constexpr (std::is_same_v<T, Realtime::JoinRandomFailed>) {
                        SetState(RealtimeState::Connected);
                        call = [body](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnJoinRandomFailed(body.code, body.message);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::CreateRoomFailed>) {
                        SetState(RealtimeState::Connected);
                        call = [body](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnCreateRoomFailed(body.code, body.message);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::Event>) {
                        // An event counts only if its sender is a known player of the room other
                        // than this one. The return leaves just the visitor; `call` stays empty,
                        // so `Deliver` tells nobody.
                        if (!room || !room->players.contains(body.sender) || body.sender == room->localActor) {
                            Engine::Log::Warning("Dropped an event of no other player of the room");
                            return;
                        }
                        call = [body](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnEvent(body.code, body.sender, body.content);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::LeftRoom>) {
                        room.reset();
                        SetState(RealtimeState::Connected);
                        call = [](Engine::RealtimeCallbacks& receiver) { receiver.OnLeftRoom(); };
                    } else if constexpr (std::is_same_v<T, Realtime::PlayerEntered>) {
                        if (!room)
                            return;
                        // Assigning replaces an entry with the same actor number, so a player
                        // announced twice is held once.
                        room->players[body.player.actor] = toPlayer(body.player);
                        call = [player = toPlayer(body.player)](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnPlayerEntered(player);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::PlayerLeft>) {
                        // `erase` gives 0 for an actor that is not in the room, so a departure
                        // reported twice is told once.
                        if (!room || !room->players.erase(body.actor))
                            return;
                        call = [actor = body.actor](Engine::RealtimeCallbacks& receiver) {
                            receiver.OnPlayerLeft(actor);
                        };
                    } else if constexpr (std::is_same_v<T, Realtime::PlayerPropsChanged>) {
                        // The new props replace the old set as a whole. The check comes first
                        // because indexing the map with an unknown actor would add an empty
                        // player. No callback follows; the change shows in `CurrentRoom`.
                        if (room && room->players.contains(body.actor))
                            room->players[body.actor].props = body.props;
                    } else if constexpr (std::is_same_v<T, Realtime::Error>) {
                        Engine::Log::Warning("The room service refused " + body.op + ": " + body.message);
                        // Props may be sent while a join is pending, and the refusal of an event
                        // may still come in late; neither says anything about the join, so the
                        // state stays Joining for them. Any other refusal ends the attempt: with
                        // no room held, the state returns to Connected.
                        if (state == RealtimeState::Joining && body.op != "raiseEvent" && body.op != "setPlayerProps")
                            SetState(room ? RealtimeState::Joined : RealtimeState::Connected);
                        // A refused leave means that the player is still inside, so with the room
                        // still held the state goes back to Joined.
                        if (state == RealtimeState::Leaving && body.op == "leave")
                            SetState(room ? RealtimeState::Joined : RealtimeState::Connected);
                    }
                },
                arrival.answer->body);
        }
    }
    if (!call)
        return;
    std::vector<Engine::RealtimeCallbacks*> receivers;
    {
        // The loop runs over a copy, as a receiver may add or remove receivers while it is told,
        // which would upset a loop over the list itself. One added during the loop hears only of
        // later arrivals.
        const std::scoped_lock lock(mutex);
        receivers = callbacks;
    }
    for (Engine::RealtimeCallbacks* receiver : receivers) {
        bool listed = false;
        {
            const std::scoped_lock lock(mutex);
            listed = std::ranges::find(callbacks, receiver) != callbacks.end();
        }
        // One that an earlier receiver removed is not told.
        if (listed)
            call(*receiver);
    }
}

std::string RealtimeUrlOf(const std::string& root) {
    return WebSocketUrlOf(root, Realtime::kPath);
}

}  // namespace Net
