#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/services/Realtime.h"
#include "foundation/core/Promise.h"
#include "online/plexo/RoomInfoSelector.h"
#include "online/plexo/SelfSerializer.h"

class PlexoAuth;

/// The package's one connection to the realtime room service: connects with the game's application id, keeps the
/// service running on a loop thread of its own, searches the lobby "duelGames" with a filter made from a selector
/// chain and makes a room where none matches, publishes the local player's info as "PlayerInfo", and turns the
/// service's answers about rooms into promises, whose callbacks run on the main thread.
///
/// The loop thread stops and is joined when the client goes, after it has left its room and disconnected, so that a
/// second client never runs beside a forgotten one. A link that drops while the client is in no room is connected
/// again, after 1 s and then twice as long each time up to 30 s; inside a room it is not, since the room's order could
/// not be kept across two links, and the room's game hears of the drop instead. Once the game leaves that room, the
/// client connects again.
class RealtimeClient final : public Engine::RealtimeCallbacks {
public:
    using RoomPromise = Core::Net::Promise<Engine::RealtimeRoom>;

    static constexpr const char* PLAYER_INFO = "PlayerInfo";
    static constexpr const char* kLobby = "duelGames";
    static constexpr const char* kAppVersion = "1.0";
    static constexpr const char* kRegion = "eu";
    /// Room-info fields past this many have no column.
    static constexpr std::size_t kMaxColumns = 10;

    RealtimeClient(Engine::RealtimeService& service, std::string appId,
                   std::chrono::milliseconds interval = std::chrono::milliseconds(50));
    ~RealtimeClient() override;
    RealtimeClient(const RealtimeClient&) = delete;
    RealtimeClient& operator=(const RealtimeClient&) = delete;

    /// Connects and starts the loop thread; the promise completes when the service gives the user id.
    Core::Net::Promise<> StartClient();
    /// Joins the oldest room that the chain's filter matches, or makes one for `limit` players with the room info's
    /// fields as its columns. Throws `std::out_of_range` for a selector on a field without a column.
    RoomPromise FindGame(const RoomInfoSelector& selector, SelfSerializer& roomInfo, int limit);
    RoomPromise CreateRoom(const std::string& id, int limit);
    RoomPromise JoinRoom(const std::string& id);
    /// Forgets the pending search; a room that still answers it is left at once, and a search made meanwhile goes out
    /// once that room is left.
    void AbortFind();
    /// Hands the room's events and players to the synced game of the room: first what came since the room was joined,
    /// then the rest as it comes. Main thread.
    void Attach(Engine::RealtimeCallbacks& session);
    void Detach(Engine::RealtimeCallbacks& session);
    /// Told by a synced game that has left its room, or given it up after the link dropped.
    void SessionLeft();
    /// Where the user id goes once the service gives one.
    void SetAuth(std::shared_ptr<PlexoAuth> auth);

    /// The record that the local player publishes under "PlayerInfo".
    void SetPlayerInfo(Engine::JsonValue info);
    /// The user id that the service gave; empty until connected.
    std::string Uid() const;
    Engine::RealtimeService& Service() { return *service; }
    /// Points at this client while it lives, and at null after; main thread.
    std::shared_ptr<RealtimeClient*> Handle() const { return handle; }

    void SetUpRoomInfoLookup(const Engine::Type& roomType);
    std::string GetSQLFromRoomInfoSelector(const RoomInfoSelector& selector, const Engine::Type& roomType);
    /// The serialized room info under its column names.
    Engine::JsonValue ToColumnDict(const Engine::JsonValue& serialized) const;

    void OnConnected() override;
    void OnCreatedRoom() override;
    void OnCreateRoomFailed(int code, const std::string& message) override;
    void OnJoinedRoom() override;
    void OnJoinRoomFailed(int code, const std::string& message) override;
    void OnJoinRandomFailed(int code, const std::string& message) override;
    void OnLeftRoom() override;
    void OnDisconnected(const std::string& cause) override;
    void OnEvent(int code, int sender, const Engine::JsonValue& content) override;
    void OnPlayerEntered(const Engine::RealtimePlayer& player) override;
    void OnPlayerLeft(int actor) override;

    /// What a room may bring before its game is there to hear it; past this much the oldest is dropped.
    static constexpr std::size_t kMaxHeld = 1024;

    /// The first wait before connecting again, and the longest.
    static constexpr std::chrono::seconds kFirstRetry{1};
    static constexpr std::chrono::seconds kLongestRetry{30};

private:
    struct Search {
        std::string filter;
        Engine::RealtimeRoomOptions options;
    };

    void Loop(const std::stop_token& stop);
    void OnStateChange(Engine::RealtimeState previous, Engine::RealtimeState next);
    void FailJoin(const std::string& log, const std::string& message);
    void PublishPlayerInfo();
    /// Under the mutex: hands a room's callback to its game, or holds it until the game is there.
    void ToSession(std::function<void(Engine::RealtimeCallbacks&)> call);
    void ForgetRoom();
    /// Under the mutex.
    void Reconnect();
    void SendDeferredSearch();

    Engine::RealtimeService* service;
    std::string appId;
    std::chrono::milliseconds interval;
    mutable std::mutex mutex;
    std::optional<Core::Net::Promise<>> connectedPromise;
    std::optional<RoomPromise> createRoomPromise;
    std::optional<RoomPromise> joinRoomPromise;
    std::optional<RoomPromise> findGamePromise;
    /// Answers still to come to searches that were given up; each is dropped, and a room it gives is left.
    int abortedAnswers = 0;
    std::optional<Search> deferredSearch;
    bool inRoom = false;
    bool wantConnection = false;
    std::chrono::steady_clock::duration retryWait = kFirstRetry;
    std::chrono::steady_clock::time_point nextAttempt;
    std::shared_ptr<PlexoAuth> auth;
    Engine::RealtimeCallbacks* session = nullptr;
    std::deque<std::function<void(Engine::RealtimeCallbacks&)>> held;
    std::string uid;
    Engine::JsonValue playerInfo = Engine::JsonValue::MakeObject();
    std::map<std::string, std::string> sqlColumnLookup;
    std::map<std::string, std::string> sqlFieldLookup;
    std::shared_ptr<RealtimeClient*> handle = std::make_shared<RealtimeClient*>(this);
    std::jthread loop;
};
