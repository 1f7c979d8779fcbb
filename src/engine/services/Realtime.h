#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/JsonValue.h"

namespace Engine {

/// One player of a room, as the room service tells of it.
struct RealtimePlayer {
    /// From 1, in the order of entry, never reused within the room.
    int actor = 0;
    /// Empty where the room does not publish user ids.
    std::string userId;
    JsonValue props = JsonValue::MakeObject();
};

struct RealtimeRoom {
    std::string name;
    int maxPlayers = 0;
    JsonValue props = JsonValue::MakeObject();
    std::map<int, RealtimePlayer> players;
    /// The local player's actor number.
    int localActor = 0;

    int PlayerCount() const { return static_cast<int>(players.size()); }
};

struct RealtimeRoomOptions {
    /// Empty lets the service name it.
    std::string name;
    int maxPlayers = 2;
    bool publishUserId = true;
    JsonValue props = JsonValue::MakeObject();
    /// The properties that a lobby filter may test.
    std::vector<std::string> lobbyProps;
};

struct RealtimeConnectSettings {
    std::string appId;
    std::string appVersion;
    std::string region;
};

enum class RealtimeState { Disconnected, Connecting, Connected, Joining, Joined, Leaving };

const char* NameOf(RealtimeState state);

/// What the room service reports. Every call comes inside `RealtimeService::Service`, on the thread that calls it.
class RealtimeCallbacks {
public:
    virtual ~RealtimeCallbacks() = default;

    virtual void OnConnected() {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    virtual void OnCreatedRoom() {}
    virtual void OnCreateRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinedRoom() {}
    virtual void OnJoinRoomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnJoinRandomFailed(int /*code*/, const std::string& /*message*/) {}
    virtual void OnLeftRoom() {}
    virtual void OnPlayerEntered(const RealtimePlayer& /*player*/) {}
    virtual void OnPlayerLeft(int /*actor*/) {}
    /// An event of another player's; `sender` is the actor number that the service stamped on it.
    virtual void OnEvent(int /*code*/, int /*sender*/, const JsonValue& /*content*/) {}
};

/// The game's link to the realtime room service. Requests may come from any thread and go out in the order made; what
/// the service answers waits until `Service`, which delivers it to the callbacks on the calling thread. A request
/// answers whether it was sent: false where the link is not up.
class RealtimeService {
public:
    virtual ~RealtimeService() = default;

    /// The receiver stays until removed.
    virtual void AddCallbacks(RealtimeCallbacks& callbacks) = 0;
    virtual void RemoveCallbacks(RealtimeCallbacks& callbacks) = 0;
    /// Told of every change of state with the previous and the next, inside `Service`.
    virtual void SetStateListener(std::function<void(RealtimeState, RealtimeState)> listener) = 0;

    virtual bool Connect(const RealtimeConnectSettings& settings) = 0;
    virtual void Disconnect() = 0;
    /// Delivers every answer that came since the last call.
    virtual void Service() = 0;
    virtual RealtimeState State() const = 0;
    /// The id that the service gave this link; empty until connected.
    virtual std::string UserId() const = 0;

    /// Merges into the local player's properties; a null value deletes its key. What is merged while there is no
    /// connection is kept, and every new connection carries the whole before any request made on it.
    virtual bool SetLocalProps(const JsonValue& props) = 0;
    virtual JsonValue LocalProps() const = 0;
    /// Joins the oldest room of the lobby that the SQL-like filter matches, or makes one with `create`.
    virtual bool JoinRandomOrCreate(const std::string& lobby, const std::string& filter,
                                    const RealtimeRoomOptions& create) = 0;
    /// Makes a room outside any lobby, with the local player's properties merged with `playerProps`.
    virtual bool CreateRoom(const RealtimeRoomOptions& options, const JsonValue& playerProps) = 0;
    /// Joins a room outside any lobby whose properties hold all of `expectedProps`.
    virtual bool JoinRandom(const JsonValue& expectedProps) = 0;
    /// Goes in order to every other player of the room, never back to this one.
    virtual bool RaiseEvent(int code, const JsonValue& content) = 0;
    virtual bool LeaveRoom() = 0;
    /// The room as the callbacks delivered so far have left it; none outside a room.
    virtual std::optional<RealtimeRoom> CurrentRoom() const = 0;
};

}  // namespace Engine
