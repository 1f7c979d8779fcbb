#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/base/Tracked.h"
#include "foundation/core/MultiDictionary.h"
#include "foundation/core/Promise.h"
#include "online/plexo/Action.h"
#include "online/plexo/Expirable.h"

/// The session of one online game between the players of a room: knows the game's id, its limit and the players
/// present, sends action records to the others, runs named sync barriers with their late and expired timers, and tells
/// its listeners of actions, syncs and players. Every listener is told on the main thread, through the one queue of
/// `PlexoManager::SavedRun`, so they hear things in the order they arrived. It is a record with an expiry, but never
/// travels.
///
/// Listeners are `Engine::Tracked` objects too, held weakly, and are changed on the main thread only.
class PlexodGame : public Expirable, public Engine::Tracked {
public:
    class ActionPerformedListener {
    public:
        virtual ~ActionPerformedListener() = default;
        virtual void OnActionPerformed(const std::string& actionType, const std::shared_ptr<ActionInfo>& actionInfo,
                                       const std::string& providerId) = 0;
        virtual void OnActionSynced(const std::string& /*actionType*/,
                                    const std::shared_ptr<ActionInfo>& /*actionInfo*/,
                                    const std::string& /*providerId*/) {}
        /// A player of the game sent an action that does not read, or that names another sender; it was dropped.
        virtual void OnActionRefused(const std::string& /*providerId*/, const std::string& /*reason*/) {}
    };
    /// What the typed listeners of every record type share.
    class TypedActionListener {
    public:
        virtual ~TypedActionListener() = default;
        virtual void Performed(const std::shared_ptr<ActionInfo>& actionInfo, const std::string& providerId) = 0;
        virtual void Synced(const std::shared_ptr<ActionInfo>& actionInfo, const std::string& providerId) = 0;
    };
    /// Hears the actions of one record type only.
    template <class A>
    class ActionPerformedListenerOf : public TypedActionListener {
    public:
        virtual void OnActionPerformed(const A& actionInfo, const std::string& providerId) = 0;
        virtual void OnActionSynced(const A& /*actionInfo*/, const std::string& /*providerId*/) {}

    private:
        void Performed(const std::shared_ptr<ActionInfo>& actionInfo, const std::string& providerId) final {
            if (const auto* record = dynamic_cast<const A*>(actionInfo.get()))
                OnActionPerformed(*record, providerId);
        }
        void Synced(const std::shared_ptr<ActionInfo>& actionInfo, const std::string& providerId) final {
            if (const auto* record = dynamic_cast<const A*>(actionInfo.get()))
                OnActionSynced(*record, providerId);
        }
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
    class GameInfoUpdatedListener {
    public:
        virtual ~GameInfoUpdatedListener() = default;
        virtual void OnGameInfoUpdated(const std::string& gameInfoName, const Engine::JsonValue& gameInfoData) = 0;
    };
    class ReconnectListener {
    public:
        virtual ~ReconnectListener() = default;
        virtual void OnReconnecting() = 0;
        virtual void OnReconnected() = 0;
        virtual void OnReconnectingFailed() = 0;
    };

    static void Describe(Engine::TypeBuilder<PlexodGame>& type);

    PlexodGame();
    ~PlexodGame() override;
    PlexodGame(const PlexodGame&) = delete;
    PlexodGame& operator=(const PlexodGame&) = delete;

    /// A new game for `limit` players under a new game id, in a room of its own; and joining the game of an id. Both
    /// go to the realtime binding.
    static Core::Net::Promise<std::shared_ptr<PlexodGame>> BeginGame(std::int64_t limit);
    static Core::Net::Promise<std::shared_ptr<PlexodGame>> ConnectToGame(const std::string& gameId);

    /// Wraps the record in an envelope from the local player to the others, or to everyone with `includeSelf`, and
    /// sends it. Throws for a record type that is no registered action.
    Core::Net::Promise<> SendAction(ActionInfo& actionInfo, bool includeSelf = false);

    /// The named game info as it is now, or null.
    virtual Engine::JsonValue GetLiveGameInfo(const std::string& gameInfoName) = 0;
    virtual Core::Net::Promise<Engine::JsonValue> GetGameInfo(const std::string& gameInfoName) = 0;
    virtual Core::Net::Promise<> UpdateGameInfo(const std::string& gameInfoName, const Engine::JsonValue& gameInfo) = 0;
    virtual void StopLiveGameInfo(const std::string& gameInfoName) = 0;
    /// Marks the local player as arrived at barrier `id`; the barrier completes once every player present has.
    virtual Core::Net::Promise<> Sync(const std::string& id) = 0;
    /// Gives up a barrier that will never complete: its late and expiry timers stop, and a session that counts the
    /// arrivals forgets them; main thread only.
    virtual void CancelSync(const std::string& id);
    virtual Core::Net::Promise<> Leave() = 0;
    virtual void Terminate() = 0;
    /// Whether this device's own link to the game's room is still up; a session that has no link of its own is.
    virtual bool IsLinked() const { return true; }

    void AddActionPerformedListener(Engine::Ref<ActionPerformedListener> listener) { actionListeners.Add(listener); }
    void RemoveActionPerformedListener(Engine::Ref<ActionPerformedListener> listener) {
        actionListeners.Remove(listener);
    }
    /// Under the type name of `A`; once only.
    template <class A>
    void AddActionPerformedListener(Engine::Ref<ActionPerformedListenerOf<A>> listener) {
        AddTyped(Engine::TypeOf<A>().name, Engine::Ref<TypedActionListener>(listener));
    }
    template <class A>
    void RemoveActionPerformedListener(Engine::Ref<ActionPerformedListenerOf<A>> listener) {
        RemoveTyped(Engine::TypeOf<A>().name, Engine::Ref<TypedActionListener>(listener));
    }
    void AddSyncListener(Engine::Ref<SyncListener> listener) { syncListeners.Add(listener); }
    void RemoveSyncListener(Engine::Ref<SyncListener> listener) { syncListeners.Remove(listener); }
    void AddPlayerAddedListener(Engine::Ref<PlayerListener> listener) { playerListeners.Add(listener); }
    void RemovePlayerAddedListener(Engine::Ref<PlayerListener> listener) { playerListeners.Remove(listener); }
    void AddGameInfoUpdatedListener(Engine::Ref<GameInfoUpdatedListener> listener) { gameInfoListeners.Add(listener); }
    void RemoveGameInfoUpdatedListener(Engine::Ref<GameInfoUpdatedListener> listener) {
        gameInfoListeners.Remove(listener);
    }
    void AddReconnectListener(Engine::Ref<ReconnectListener> listener) { reconnectListeners.Add(listener); }
    void RemoveReconnectListener(Engine::Ref<ReconnectListener> listener) { reconnectListeners.Remove(listener); }

    /// Each calls its listeners at once, in the order they were added, over a copy of the list; main thread only.
    void TriggerActionPerformedListeners(const std::string& type, const std::shared_ptr<ActionInfo>& actionInfo,
                                         const std::string& provider);
    void TriggerActionSyncedListeners(const std::string& type, const std::shared_ptr<ActionInfo>& actionInfo,
                                      const std::string& provider);
    void TriggerActionRefusedListeners(const std::string& provider, const std::string& reason);
    void TriggerSyncListeners(const std::string& syncId);
    void TriggerSyncLateListeners(const std::string& syncId);
    void TriggerSyncExpiredListeners(const std::string& syncId);
    void TriggerPlayerAddedListeners(const std::string& playerId);
    void TriggerPlayerRemovedListeners(const std::string& playerId);
    void TriggerGameInfoUpdatedListeners(const std::string& name, const Engine::JsonValue& data);
    void TriggerReconnectingListeners();
    void TriggerReconnectedListeners();
    void TriggerReconnectingFailedListeners();

    std::int64_t Limit() const;
    /// The ids of the players present.
    std::vector<std::string> PlayerIds() const;
    /// Every player present: id to published record, with "Index" added.
    std::map<std::string, Engine::JsonValue> Players() const;
    /// Every player but `senderId`.
    std::vector<std::string> GetSyncReceivers(const std::string& senderId) const;
    /// A player's published record with "Index" added, or null.
    Engine::JsonValue PlayerInfo(const std::string& playerId) const;
    virtual std::string LocalId() const = 0;

    /// The players in the room when the session was built.
    int PlayerCount = 0;
    std::string Id;
    /// Per barrier, the pending late and expiry runs; main thread only.
    std::map<std::string, std::string> WarningIds;
    std::map<std::string, std::string> ExpiryIds;

protected:
    Engine::Value View() override { return Engine::Value::Of(*this); }
    /// Carries the serialized envelope to every other player.
    virtual Core::Net::Promise<> SendActionRelay(const Action& action) = 0;
    /// Starts the late and expiry timers of a barrier that this device has arrived at; main thread only.
    void SyncTrackTimeout(const std::string& syncId);
    /// Ends a barrier, from any thread: the timers stop and the listeners hear of it on the main thread.
    void SyncComplete(const std::string& syncId);
    /// Runs `work` on the main thread in the order handed, while this session still exists; from any thread.
    void OnMain(std::function<void(PlexodGame&)> work);

    /// Guards the player table and the waiting barriers, which the service's thread changes too.
    mutable std::mutex lock;
    std::int64_t limit = 0;
    std::map<std::string, Engine::JsonValue> players;

private:
    void SyncWarning(const std::string& syncId);
    void SyncTimeout(const std::string& syncId);
    void TerminateSyncWarning(const std::string& syncId);
    void TerminateSyncTimeout(const std::string& syncId);
    void AddTyped(const std::string& type, Engine::Ref<TypedActionListener> listener);
    void RemoveTyped(const std::string& type, Engine::Ref<TypedActionListener> listener);

    Core::MultiDictionary<std::string, Engine::Ref<TypedActionListener>> typedActionListeners;
    Engine::Listeners<ActionPerformedListener> actionListeners;
    Engine::Listeners<SyncListener> syncListeners;
    Engine::Listeners<PlayerListener> playerListeners;
    Engine::Listeners<GameInfoUpdatedListener> gameInfoListeners;
    Engine::Listeners<ReconnectListener> reconnectListeners;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
