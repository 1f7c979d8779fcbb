/*
 * Runs a multiplayer session over one room of the realtime service. Room members become JSON
 * records in the inherited player table, and a second table maps their actor numbers to user ids,
 * so that an incoming event can be tied to its sender. Syncs are barriers that complete once the
 * other players have arrived. The service's callbacks change the tables under the inherited lock,
 * then release it and hand notifications on through OnMain. A game made over a client must go
 * through BuildFromRoom before it hears events.
 */
#include "online/plexo/RealtimePlexodGame.h"

#include <algorithm>
#include <utility>

#include "engine/base/Log.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/PlexoUtility.h"
#include "online/plexo/RealtimeClient.h"

namespace {

// Tested before an id is matched; the longest id that IsKnownSyncId accepts has 16 characters.
constexpr std::size_t kMaxSyncIdBytes = 32;

Core::Net::Promise<> Sent() {
    return Core::Net::Promise<>::Instant();
}

// Reports failure through a promise that has already failed, so callers handle it like a late
// failure and not as a throw.
Core::Net::Promise<> NotSent(std::string message) {
    return Core::Net::Handler::InstantException<Core::Net::Promise<>>(std::move(message));
}

}  // namespace

RealtimePlexodGame::RealtimePlexodGame(Engine::RealtimeService& service) : service(&service) {
    PlexoManager::CheckInstance();
    service.AddCallbacks(*this);
    registered = true;
}

// Leaves `registered` false: attaching waits for BuildFromRoom, when the player table can already
// name the senders of events.
RealtimePlexodGame::RealtimePlexodGame(RealtimeClient& client) : service(&client.Service()), client(client.Handle()) {
    PlexoManager::CheckInstance();
}

// Null in two cases, a game over the bare service and a client that has gone; Gone tells them
// apart.
RealtimeClient* RealtimePlexodGame::Client() const {
    return client ? *client : nullptr;
}

bool RealtimePlexodGame::Gone() const {
    return client && !*client;
}

// Safe to repeat: Leave calls it and the destructor calls it again, and the flag is cleared first
// so that the second call does nothing. A client that has gone leaves nothing to detach from.
void RealtimePlexodGame::StopListening() {
    if (!registered)
        return;
    registered = false;
    if (client) {
        if (RealtimeClient* alive = Client())
            alive->Detach(*this);
    } else {
        service->RemoveCallbacks(*this);
    }
}

Core::Net::Promise<std::shared_ptr<PlexodGame>> RealtimePlexodGame::BeginGame(RealtimeClient& client,
                                                                              std::int64_t limit) {
    auto game = std::make_shared<RealtimePlexodGame>(client);
    game->Id = PlexoUtility::GenerateGameId();
    Core::Net::Promise<std::shared_ptr<PlexodGame>> begun;
    // The callback's copy of the shared pointer keeps the game alive until the room answers. A
    // failed request passes its error to the returned promise.
    client.CreateRoom(game->Id, static_cast<int>(limit))
        .Then([game, begun](const Engine::RealtimeRoom& room) {
            game->BuildFromRoom(room);
            begun.Call(game);
        })
        .CatchAndPass(begun);
    return begun;
}

Core::Net::Promise<std::shared_ptr<PlexodGame>> RealtimePlexodGame::ConnectToGame(RealtimeClient& client,
                                                                                  const std::string& gameId) {
    auto game = std::make_shared<RealtimePlexodGame>(client);
    game->Id = gameId;
    Core::Net::Promise<std::shared_ptr<PlexodGame>> joined;
    client.JoinRoom(gameId)
        .Then([game, joined](const Engine::RealtimeRoom& room) {
            // Filled and attached before the promise completes, so whoever receives the game finds
            // its players in place.
            game->BuildFromRoom(room);
            joined.Call(game);
        })
        .CatchAndPass(joined);
    return joined;
}

RealtimePlexodGame::~RealtimePlexodGame() {
    StopListening();
}

// Accepts four fixed ids and "TimeTurn#" with one to seven digits: "TimeTurn#12" passes, while the
// bare "TimeTurn#" (9 characters) and one with eight digits (17 characters) do not. The bare
// prefix needs its own test, because all_of is true for an empty range.
bool RealtimePlexodGame::IsKnownSyncId(const std::string& id) {
    if (id == "Populate" || id == "PopulateComplete" || id == "Rematch" || id == "TimeTurn")
        return true;
    // The per-turn barrier: "TimeTurn#" and the turn's number.
    if (!id.starts_with("TimeTurn#") || id.size() == 9 || id.size() > 16)
        return false;
    return std::ranges::all_of(id.substr(9), [](char c) { return c >= '0' && c <= '9'; });
}

void RealtimePlexodGame::BuildFromRoom(const Engine::RealtimeRoom& room) {
    // Must come before Attach: OnEvent drops an event whose actor is not yet in the table. The
    // lock is free again by then, as OnEvent takes it too.
    FillFromRoom(room);
    if (RealtimeClient* alive = Client(); alive && !registered) {
        // What the room brought since it was joined, and before this game was there to hear it, comes first.
        registered = true;
        alive->Attach(*this);
    }
}

void RealtimePlexodGame::FillFromRoom(const Engine::RealtimeRoom& room) {
    const std::scoped_lock guard(lock);
    limit = room.maxPlayers;
    localId = room.players.contains(room.localActor) ? room.players.at(room.localActor).userId : "";
    // Without an id from the room's own entry, the service's id stands in, because Arrive takes
    // the local player off a barrier by this id.
    if (localId.empty())
        localId = service->UserId();
    for (const auto& [actor, player] : room.players)
        AddPlayer(player);
    // Taken from the room and not from the table, which leaves out players without a readable
    // PlayerInfo.
    PlayerCount = room.PlayerCount();
}

Engine::JsonValue RealtimePlexodGame::GetLiveGameInfo(const std::string&) {
    return {};
}

Core::Net::Promise<Engine::JsonValue> RealtimePlexodGame::GetGameInfo(const std::string&) {
    return Core::Net::Promise<Engine::JsonValue>::Instant(Engine::JsonValue());
}

Core::Net::Promise<> RealtimePlexodGame::UpdateGameInfo(const std::string&, const Engine::JsonValue&) {
    return Sent();
}

void RealtimePlexodGame::StopLiveGameInfo(const std::string&) {}

void RealtimePlexodGame::AddPlayer(const Engine::RealtimePlayer& player) {
    const Engine::JsonValue* info = player.props.Find("PlayerInfo");
    if (!info || !info->IsObject()) {
        Engine::Log::Warning("A player of the room published no PlayerInfo, and is not added");
        return;
    }
    if (player.userId.empty() || players.contains(player.userId))
        return;
    Engine::JsonValue entry = *info;
    // Works on a copy, so the room's record stays as it was. RemoteGame sorts its players by this
    // Index, so actor 1 comes before actor 3 and is the first singular player.
    entry.Set("Index", player.actor);
    players[player.userId] = std::move(entry);
    actors[player.actor] = player.userId;
}

std::string RealtimePlexodGame::LocalId() const {
    const std::scoped_lock guard(lock);
    return localId;
}

// The caller holds the lock. An empty result means that the actor is no player of this game.
std::string RealtimePlexodGame::UserOf(int actor) const {
    const auto found = actors.find(actor);
    return found == actors.end() ? "" : found->second;
}

Core::Net::Promise<> RealtimePlexodGame::SendActionRelay(const Action& action) {
    if (!ActionTypes::Has(action.actionInfoType))
        return NotSent("");
    if (Gone())
        return NotSent("");
    return service->RaiseEvent(CUSTOM_EVENT_CODE, action.Serialize()) ? Sent() : NotSent("");
}

// The caller holds the lock. With players A, B and C, a first arrival by A stores {B, C}; B leaves
// {C}; C empties the set and completes the barrier. It makes no difference who comes first, and a
// repeated arrival while the barrier waits erases nothing.
bool RealtimePlexodGame::Arrive(const std::string& id, const std::string& playerId) {
    auto entry = waitingSyncs.find(id);
    if (entry == waitingSyncs.end()) {
        std::set<std::string> others;
        for (const auto& [other, info] : players) {
            if (other != playerId)
                others.insert(other);
        }
        // A player alone has nobody to wait for, so the barrier completes at once and nothing is
        // stored.
        if (others.empty())
            return true;
        waitingSyncs[id] = std::move(others);
        return false;
    }
    entry->second.erase(playerId);
    if (!entry->second.empty())
        return false;
    // Removing the entry lets the same id serve for a new barrier.
    waitingSyncs.erase(entry);
    return true;
}

Core::Net::Promise<> RealtimePlexodGame::Sync(const std::string& id) {
    bool complete = false;
    {
        const std::scoped_lock guard(lock);
        complete = Arrive(id, localId);
    }
    SyncTrackTimeout(id);
    // Sent even when the local arrival completes the barrier, since the peers still wait for this
    // player. Completion does not depend on the send: a failed send fails only the promise.
    const bool sent = !Gone() && service->RaiseEvent(SYNC_CODE, id);
    if (complete)
        SyncComplete(id);
    return sent ? Sent() : NotSent("Failed to send sync");
}

void RealtimePlexodGame::CancelSync(const std::string& id) {
    {
        const std::scoped_lock guard(lock);
        waitingSyncs.erase(id);
    }
    PlexodGame::CancelSync(id);
}

Core::Net::Promise<> RealtimePlexodGame::Leave() {
    // The room of a client that has gone was left with it; the link may be in another's room by now.
    const bool sent = !Gone() && service->LeaveRoom();
    // Listening ends whether or not the room could be left.
    StopListening();
    if (RealtimeClient* alive = Client())
        alive->SessionLeft();
    return sent ? Sent() : NotSent("Failed to leave");
}

void RealtimePlexodGame::OnEvent(int code, int sender, const Engine::JsonValue& content) {
    std::string senderId;
    {
        const std::scoped_lock guard(lock);
        senderId = UserOf(sender);
    }
    if (senderId.empty()) {
        Engine::Log::Warning("Dropped an event from no player of the game");
        return;
    }
    if (code == CUSTOM_EVENT_CODE) {
        try {
            const Action action = Action::Parse(content);
            // The throw lands in the catch below, so a false sender takes the same path as an
            // action that does not read: logged, then reported as refused under the sender's real
            // id.
            if (action.provider != senderId)
                throw std::invalid_argument("The action names another player as its sender");
            std::shared_ptr<ActionInfo> record = ActionTypes::Create(action.actionInfoType, action.actionInfo);
            OnMain([type = action.actionInfoType, record = std::move(record), senderId](PlexodGame& game) {
                game.TriggerActionPerformedListeners(type, record, senderId);
            });
        } catch (const std::exception& refused) {
            Engine::Log::Warning(std::string("Dropped an action: ") + refused.what());
            OnMain([senderId, reason = std::string(refused.what())](PlexodGame& game) {
                game.TriggerActionRefusedListeners(senderId, reason);
            });
        }
        return;
    }
    if (code == SYNC_CODE) {
        // The order matters: the kind is tested before the text is read. Unknown ids must stop
        // here, because Arrive would store a barrier for them.
        if (!content.IsText() || content.AsText().size() > kMaxSyncIdBytes || !IsKnownSyncId(content.AsText())) {
            Engine::Log::Warning("Dropped a sync of an id the game does not use");
            return;
        }
        bool complete = false;
        {
            const std::scoped_lock guard(lock);
            complete = Arrive(content.AsText(), senderId);
        }
        if (complete)
            SyncComplete(content.AsText());
    }
}

bool RealtimePlexodGame::IsLinked() const {
    {
        const std::scoped_lock guard(lock);
        if (linkLost)
            return false;
    }
    return !Gone() && service->State() == Engine::RealtimeState::Joined;
}

void RealtimePlexodGame::OnDisconnected(const std::string& cause) {
    {
        const std::scoped_lock guard(lock);
        // Only the first drop is reported; the flag stays set, so IsLinked remains false from then
        // on.
        if (std::exchange(linkLost, true))
            return;
    }
    Engine::Log::Warning("The link of the game's room dropped: " + cause);
    OnMain([](PlexodGame& game) { game.TriggerReconnectingFailedListeners(); });
}

void RealtimePlexodGame::OnPlayerEntered(const Engine::RealtimePlayer& player) {
    Engine::Log::Info("Player " + player.userId + " entered room");
    bool added = false;
    {
        const std::scoped_lock guard(lock);
        // AddPlayer gives no result and may decline a player, so growth of the table shows whether
        // listeners have anything to hear.
        const std::size_t before = players.size();
        AddPlayer(player);
        added = players.size() > before;
    }
    if (added)
        OnMain([id = player.userId](PlexodGame& game) { game.TriggerPlayerAddedListeners(id); });
}

void RealtimePlexodGame::OnPlayerLeft(int actor) {
    std::string userId;
    {
        const std::scoped_lock guard(lock);
        // The id is copied out before the entries go, since the notification needs it afterwards.
        // An actor that was never added leaves without a notification.
        userId = UserOf(actor);
        if (userId.empty())
            return;
        players.erase(userId);
        actors.erase(actor);
    }
    OnMain([userId](PlexodGame& game) { game.TriggerPlayerRemovedListeners(userId); });
}
