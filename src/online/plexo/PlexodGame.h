#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/base/Tracked.h"
#include "engine/services/Realtime.h"
#include "foundation/core/Promise.h"
#include "online/plexo/Action.h"
#include "online/plexo/Expirable.h"

/// The session of one online game between the players of a room: sends action records, runs named sync barriers with
/// their late and expired timers, and tells its listeners of actions, syncs and players. Every listener is told on the
/// main thread, in the order things arrived, through one queue. It is a record with an expiry, but never travels.
class PlexodGame : public Expirable, public Engine::Tracked {
public:
    static void Describe(Engine::TypeBuilder<PlexodGame>& type);

    /// A listener is an `Engine::Tracked` object too, which is held weakly.
    class ActionPerformedListener {
    public:
        virtual ~ActionPerformedListener() = default;
        virtual void OnActionPerformed(const std::string& actionType, const std::shared_ptr<ActionInfo>& actionInfo,
                                       const std::string& providerId) = 0;
    };
    class SyncListener {
    public:
        virtual ~SyncListener() = default;
        virtual void OnSync(const std::string& syncId) = 0;
        virtual void OnSyncLate(const std::string& /*syncId*/) {}
        virtual void OnSyncExpired(const std::string& /*syncId*/) {}
    };
    class PlayerListener {
    public:
        virtual ~PlayerListener() = default;
        virtual void OnPlayerAdded(const std::string& playerId) = 0;
        virtual void OnPlayerRemoved(const std::string& playerId) = 0;
    };

    /// Seconds after which an unfinished barrier is late, and after which it has expired.
    static constexpr float kSyncWarningTimeout = 1;
    static constexpr float kSyncExpiryTimeout = 10;

    PlexodGame();
    ~PlexodGame() override;

    /// Wraps the record in an envelope from the local player to the others, and sends it.
    template <class T>
    Core::Net::Promise<> SendAction(T& actionInfo) {
        Action action = Action::CreateNewAction(actionInfo, static_cast<int>(PlayerIds().size()), LocalId());
        action.SetReceivers(GetSyncReceivers(LocalId()));
        return SendActionRelay(action);
    }
    virtual Core::Net::Promise<> Sync(const std::string& id) = 0;
    virtual Core::Net::Promise<> Leave() = 0;

    void AddActionPerformedListener(Engine::Ref<ActionPerformedListener> listener) { actionListeners.Add(listener); }
    void RemoveActionPerformedListener(Engine::Ref<ActionPerformedListener> listener) {
        actionListeners.Remove(listener);
    }
    void AddSyncListener(Engine::Ref<SyncListener> listener) { syncListeners.Add(listener); }
    void RemoveSyncListener(Engine::Ref<SyncListener> listener) { syncListeners.Remove(listener); }
    void AddPlayerListener(Engine::Ref<PlayerListener> listener) { playerListeners.Add(listener); }
    void RemovePlayerListener(Engine::Ref<PlayerListener> listener) { playerListeners.Remove(listener); }

    std::int64_t Limit() const;
    /// The ids of the players present.
    std::vector<std::string> PlayerIds() const;
    /// Every player but `senderId`.
    std::vector<std::string> GetSyncReceivers(const std::string& senderId) const;
    /// A player's published record with "Index" added, or null.
    Engine::JsonValue PlayerInfo(const std::string& playerId) const;
    virtual std::string LocalId() const = 0;

    std::string Id;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
    virtual Core::Net::Promise<> SendActionRelay(const Action& action) = 0;
    /// Starts the late and expiry timers of a barrier; on the main thread.
    void SyncTrackTimeout(const std::string& syncId);
    /// Ends a barrier, from any thread: the timers stop and the listeners hear of it on the main thread.
    void SyncComplete(const std::string& syncId);
    /// Hands an action to the listeners on the main thread.
    void TriggerActionPerformed(std::string actionType, std::shared_ptr<ActionInfo> actionInfo, std::string providerId);
    void TriggerPlayerAdded(std::string playerId);
    void TriggerPlayerRemoved(std::string playerId);

    /// Guards the player table and the waiting barriers, which the service's thread changes too.
    mutable std::mutex lock;
    std::int64_t limit = 0;
    std::map<std::string, Engine::JsonValue> players;

private:
    /// Runs `work` on the main thread while this session still exists.
    void OnMain(std::function<void(PlexodGame&)> work);

    Engine::Listeners<ActionPerformedListener> actionListeners;
    Engine::Listeners<SyncListener> syncListeners;
    Engine::Listeners<PlayerListener> playerListeners;
    std::map<std::string, std::string> warningIds;
    std::map<std::string, std::string> expiryIds;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// A synced game over one room of the realtime service: actions go as event 10, sync ids as event 11. The sender of
/// an event is the player whom the service's stamp names, never what the event says of itself; an action whose
/// envelope names another sender, names a record type that is no action, or does not read is dropped and logged, and
/// so is a sync id that the game does not use.
class RealtimePlexodGame final : public PlexodGame, public Engine::RealtimeCallbacks {
public:
    static constexpr int CUSTOM_EVENT_CODE = 10;
    static constexpr int SYNC_CODE = 11;

    /// Registers for the service's callbacks until `Leave`.
    explicit RealtimePlexodGame(Engine::RealtimeService& service);
    ~RealtimePlexodGame() override;

    /// The sync ids that a peer may send; a per-turn id may follow "TimeTurn" after a '#'.
    static bool IsKnownSyncId(const std::string& id);

    void BuildFromRoom(const Engine::RealtimeRoom& room);
    Core::Net::Promise<> Sync(const std::string& id) override;
    Core::Net::Promise<> Leave() override;
    std::string LocalId() const override;

    void OnEvent(int code, int sender, const Engine::JsonValue& content) override;
    void OnPlayerEntered(const Engine::RealtimePlayer& player) override;
    void OnPlayerLeft(int actor) override;

protected:
    Core::Net::Promise<> SendActionRelay(const Action& action) override;

private:
    /// Under the lock.
    void AddPlayer(const Engine::RealtimePlayer& player);
    std::string UserOf(int actor) const;
    /// Takes `playerId` off the barrier, creating it with `others` first; gives whether the barrier is now complete.
    bool Arrive(const std::string& id, const std::string& playerId);

    Engine::RealtimeService* service;
    std::string localId;
    std::map<int, std::string> actors;
    std::map<std::string, std::set<std::string>> waitingSyncs;
    bool registered = false;
};
