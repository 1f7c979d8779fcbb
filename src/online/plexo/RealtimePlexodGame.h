#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/services/Realtime.h"
#include "online/plexo/PlexodGame.h"
#include "wire/Duel.h"

class RealtimeClient;

/// A synced game over one room of the realtime service: actions go as event 10, sync ids as event 11, to every other
/// player. The sender of an event is the player whom the service's stamp names, never what the event says of itself;
/// an action whose envelope names another sender, names a record type that is no action, or does not read is dropped
/// and logged, and so is a sync id that the game does not use. Game infos are not carried. When the link drops, the
/// listeners hear that the reconnection failed.
class RealtimePlexodGame final : public PlexodGame, public Engine::RealtimeCallbacks {
public:
    static constexpr int CUSTOM_EVENT_CODE = Wire::Duel::kActionCode;
    static constexpr int SYNC_CODE = Wire::Duel::kSyncCode;

    /// Registers for the service's callbacks until `Leave`.
    explicit RealtimePlexodGame(Engine::RealtimeService& service);
    /// Over the package's client, which holds what the room brings until `BuildFromRoom` and learns when the game
    /// leaves its room.
    explicit RealtimePlexodGame(RealtimeClient& client);
    ~RealtimePlexodGame() override;

    /// A room of its own for a new game id, and the room of a game id; their promises complete once in the room.
    static Core::Net::Promise<std::shared_ptr<PlexodGame>> BeginGame(RealtimeClient& client, std::int64_t limit);
    static Core::Net::Promise<std::shared_ptr<PlexodGame>> ConnectToGame(RealtimeClient& client,
                                                                         const std::string& gameId);

    /// The sync ids that a peer may send; a per-turn id may follow "TimeTurn" after a '#'.
    static bool IsKnownSyncId(const std::string& id);

    /// Fills the player table from the room; players already in it keep their entries.
    void BuildFromRoom(const Engine::RealtimeRoom& room);
    std::vector<std::string> GetActivePlayers() const { return PlayerIds(); }

    Engine::JsonValue GetLiveGameInfo(const std::string& gameInfoName) override;
    Core::Net::Promise<Engine::JsonValue> GetGameInfo(const std::string& gameInfoName) override;
    Core::Net::Promise<> UpdateGameInfo(const std::string& gameInfoName, const Engine::JsonValue& gameInfo) override;
    void StopLiveGameInfo(const std::string& gameInfoName) override;
    Core::Net::Promise<> Sync(const std::string& id) override;
    void CancelSync(const std::string& id) override;
    Core::Net::Promise<> Leave() override;
    void Terminate() override {}
    std::string LocalId() const override;
    /// False once the link has dropped: a room is not joined again over a new link, so the game cannot go on.
    bool IsLinked() const override;

    void OnDisconnected(const std::string& cause) override;
    void OnEvent(int code, int sender, const Engine::JsonValue& content) override;
    void OnPlayerEntered(const Engine::RealtimePlayer& player) override;
    void OnPlayerLeft(int actor) override;

protected:
    Core::Net::Promise<> SendActionRelay(const Action& action) override;

private:
    void FillFromRoom(const Engine::RealtimeRoom& room);
    RealtimeClient* Client() const;
    /// Whether the client it was made over has gone, and with it the room.
    bool Gone() const;
    void StopListening();
    /// Under the lock.
    void AddPlayer(const Engine::RealtimePlayer& player);
    std::string UserOf(int actor) const;
    /// Takes `playerId` off the barrier, creating it with the others first; gives whether the barrier is now complete.
    bool Arrive(const std::string& id, const std::string& playerId);

    Engine::RealtimeService* service;
    /// Empty for a game over the bare service; holds null once the client has gone.
    std::shared_ptr<RealtimeClient*> client;
    std::string localId;
    std::map<int, std::string> actors;
    std::map<std::string, std::set<std::string>> waitingSyncs;
    bool registered = false;
    /// Under the lock.
    bool linkLost = false;
};
