#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Listeners.h"
#include "engine/base/Log.h"
#include "engine/base/Tracked.h"
#include "foundation/core/MultiDictionary.h"
#include "foundation/core/Promise.h"
#include "online/plexo/PlayerInfo.h"
#include "online/plexo/PlexoManager.h"
#include "online/plexo/PlexodGame.h"
#include "online/plexo/Plexor.h"

/// One online game as the game's code sees it: the players as records of type T, ordered by their number in the room,
/// the singular player (the one who takes the game's one-sided decisions), sending, syncing and leaving, and the
/// notifications in which a subclass reacts to the game's life. It exists before it has a session: a search hands it
/// one when it finds a room (`InitializeGame`). A game without a session, as against the computer, gets its players
/// and singular from `PlexoUtility`, and every sync fails at once.
///
/// Everything here runs on the main thread: the session hands what arrives over before it gets here. Notifications and
/// handlers are handed on through `PlexoManager::SavedRun`, and end with the game.
///
/// A subclass may declare handlers, which the session's arrivals reach by record type or sync id, in
/// `DeclareHandlers`; they are collected when the game gets its session.
template <class T>
class RemoteGame : public Engine::Tracked {
    static_assert(std::is_base_of_v<PlayerInfo, T>, "the players of a game are player records");

public:
    using Player = std::shared_ptr<T>;

    class PlayerListener {
    public:
        virtual ~PlayerListener() = default;
        virtual void OnPlayerJoined(const Player& /*player*/) {}
        virtual void OnPlayerDisconnected(const Player& player) = 0;
    };
    class SyncListener {
    public:
        virtual ~SyncListener() = default;
        virtual void OnSync(const std::string& syncId) = 0;
        virtual void OnSyncLate(const std::string& /*syncId*/) {}
        virtual void OnSyncExpired(const std::string& /*syncId*/) {}
    };
    class SyncFailedListener {
    public:
        virtual ~SyncFailedListener() = default;
        virtual void OnSyncFailed(const std::string& syncId) = 0;
    };
    /// `provider` is the sender's record, or null when the sender is no player of the game.
    class ActionPerformedListener {
    public:
        virtual ~ActionPerformedListener() = default;
        virtual void OnActionPerformed(const std::shared_ptr<ActionInfo>& action, const Player& provider) = 0;
        virtual void OnActionSynced(const std::shared_ptr<ActionInfo>& /*action*/, const Player& /*provider*/) {}
    };
    class TypedActionListener {
    public:
        virtual ~TypedActionListener() = default;
        virtual void Performed(const std::shared_ptr<ActionInfo>& action, const Player& provider) = 0;
        virtual void Synced(const std::shared_ptr<ActionInfo>& action, const Player& provider) = 0;
    };
    /// Hears the actions of one record type only.
    template <class A>
    class ActionPerformedListenerOf : public TypedActionListener {
    public:
        virtual void OnActionPerformed(const A& actionInfo, const Player& provider) = 0;
        virtual void OnActionSynced(const A& /*actionInfo*/, const Player& /*provider*/) {}

    private:
        void Performed(const std::shared_ptr<ActionInfo>& action, const Player& provider) final {
            if (const auto* record = dynamic_cast<const A*>(action.get()))
                OnActionPerformed(*record, provider);
        }
        void Synced(const std::shared_ptr<ActionInfo>& action, const Player& provider) final {
            if (const auto* record = dynamic_cast<const A*>(action.get()))
                OnActionSynced(*record, provider);
        }
    };
    class GameInfoUpdatedListener {
    public:
        virtual ~GameInfoUpdatedListener() = default;
        virtual void OnGameInfoUpdated(GameInfo& gameInfo) = 0;
    };
    class TypedGameInfoListener {
    public:
        virtual ~TypedGameInfoListener() = default;
        virtual void Updated(GameInfo& gameInfo) = 0;
    };
    template <class G>
    class GameInfoUpdatedListenerOf : public TypedGameInfoListener {
    public:
        virtual void OnGameInfoUpdated(G& gameInfo) = 0;

    private:
        void Updated(GameInfo& gameInfo) final {
            if (auto* record = dynamic_cast<G*>(&gameInfo))
                OnGameInfoUpdated(*record);
        }
    };

    /// Listens to the session for its game, and tracks the game's live infos.
    class RemoteGameRerouter final : public Engine::Tracked,
                                     public PlexodGame::ActionPerformedListener,
                                     public PlexodGame::ReconnectListener,
                                     public PlexodGame::PlayerListener,
                                     public PlexodGame::SyncListener,
                                     public PlexodGame::GameInfoUpdatedListener,
                                     public GameInfo::Tracker {
    public:
        explicit RemoteGameRerouter(RemoteGame& game) : game(game) {}

        void OnActionPerformed(const std::string& actionType, const std::shared_ptr<ActionInfo>& actionInfo,
                               const std::string& provider) override {
            Engine::Log::Info("Rerouter recieved action.");
            game.OnActionPerformed(actionType, actionInfo, provider);
        }
        void OnActionSynced(const std::string& actionType, const std::shared_ptr<ActionInfo>& actionInfo,
                            const std::string& provider) override {
            game.OnActionSynced(actionType, actionInfo, provider);
        }
        void OnActionRefused(const std::string& provider, const std::string& reason) override {
            game.Later([provider, reason](RemoteGame& later) {
                if (const Player player = later.GetPlayer(provider))
                    later.OnActionRefused(player, reason);
            });
        }
        void OnReconnecting() override { game.OnReconnecting(); }
        void OnReconnected() override { game.OnReconnected(); }
        void OnReconnectingFailed() override { game.OnReconnectionFailed(); }
        void OnPlayerAdded(const std::string& playerId) override { game.AddPlayer(playerId); }
        void OnPlayerRemoved(const std::string& playerId) override {
            for (const Player& player : std::vector(game.players)) {
                if (player->Id == playerId)
                    game.PlayerDisconnected(player);
            }
        }
        void OnSync(const std::string& syncId) override { game.OnSynced(syncId); }
        void OnSyncLate(const std::string& syncId) override { game.TriggerSyncLateListeners(syncId); }
        void OnSyncExpired(const std::string& syncId) override {
            game.TriggerSyncExpiredListeners(syncId);
            // Nobody will come to a barrier that waits on a link that has gone, whether or not its drop was heard.
            if (game.plexodGame && !game.plexodGame->IsLinked())
                game.OnReconnectionFailed();
        }
        void OnGameInfoUpdated(const std::string& gameInfoName, const Engine::JsonValue& gameInfoData) override {
            game.OnGameInfoUpdated(gameInfoName, gameInfoData);
        }
        void Update(GameInfo& gameInfo) override { game.OnGameInfoUpdate(gameInfo); }
        void Stop(GameInfo& gameInfo) override { game.OnGameInfoStop(gameInfo); }

    private:
        RemoteGame& game;
    };

    RemoteGame() = default;
    ~RemoteGame() override = default;
    RemoteGame(const RemoteGame&) = delete;
    RemoteGame& operator=(const RemoteGame&) = delete;

    /// The session's game id, or the id set for a game without one.
    std::string Id() const { return plexodGame ? plexodGame->Id : id; }
    const std::vector<Player>& Players() const { return players; }
    const Player& Singular() const { return singular; }
    /// Whether the local registered player is the singular one.
    bool IsSingular() const {
        // In a room the room's own id of this device decides: the registered record may predate the connection.
        if (plexodGame)
            return singular && singular->Id == plexodGame->LocalId();
        const auto& self = Plexor::Player()->Self;
        return singular && self && self->Id == singular->Id;
    }
    static Engine::Ref<PlexoManager> Runner() { return PlexoManager::Instance(); }
    const std::shared_ptr<PlexodGame>& Session() const { return plexodGame; }

    /// Takes the session of a found room, listens to it, and starts the game once every player is there.
    void InitializeGame(std::shared_ptr<PlexodGame> session) {
        plexodGame = std::move(session);
        rerouter = std::make_unique<RemoteGameRerouter>(*this);
        plexodGame->AddActionPerformedListener(rerouter.get());
        plexodGame->AddReconnectListener(rerouter.get());
        plexodGame->AddPlayerAddedListener(rerouter.get());
        plexodGame->AddSyncListener(rerouter.get());
        plexodGame->AddGameInfoUpdatedListener(rerouter.get());
        actionReceivedMethods.clear();
        actionSyncMethods.clear();
        syncMethod = nullptr;
        specificSyncMethods.clear();
        DeclareHandlers();
        OnInitialize();
    }

    void SendAction(ActionInfo& actionInfo) {
        if (plexodGame)
            plexodGame->SendAction(actionInfo, false);
    }
    template <class A>
    void JustSendAction() {
        A action;
        SendAction(action);
    }
    /// Without a session the sync fails at once.
    void Sync(const std::string& syncId) {
        if (plexodGame) {
            plexodGame->Sync(syncId);
        } else {
            TriggerSyncFailedListeners(syncId);
        }
    }
    /// Gives up a barrier of the session that will never complete.
    void CancelSync(const std::string& syncId) {
        if (plexodGame)
            plexodGame->CancelSync(syncId);
    }
    void Leave() {
        Purge();
        if (plexodGame)
            plexodGame->Leave();
    }
    /// Forgets the session without leaving it, so that the game goes on as one without a session: for a search that
    /// was given up for a game on this device. The session holds its listeners weakly, so nothing of it arrives here.
    void DetachSession() {
        plexodGame.reset();
        rerouter.reset();
    }
    /// Empties the general sync listeners, the player listeners and the typed action listeners.
    void Purge() {
        syncListeners.Clear();
        playerListeners.Clear();
        typedActionListeners.Clear();
    }

    /// Makes the next player singular, the first after the last. Throws where the singular player has gone.
    void PassOnSingular() {
        const auto found = std::ranges::find(players, singular);
        if (!singular || found == players.end())
            throw std::logic_error("Singular index not found");
        const auto next = static_cast<std::size_t>(found - players.begin() + 1) % players.size();
        singular = players[next];
    }
    /// Orders the players by id and makes the one at `index` singular; for a game without a session.
    void SetSingular(int index) {
        std::ranges::stable_sort(players, [](const Player& a, const Player& b) { return a->Id < b->Id; });
        std::string ids;
        for (const Player& player : players)
            ids += (ids.empty() ? "" : ", ") + player->Id;
        Engine::Log::Info(Engine::Format("Singular index is {} of {}", index, ids));
        singular = players.at(static_cast<std::size_t>(index));
        const int test = PlexoManager::Instance()->testSingularIndex;
        if (test != -1)
            singular = players.at(static_cast<std::size_t>(test));
    }
    /// For a game without a session.
    void SetPlayers(std::vector<Player> list) { players = std::move(list); }
    void SetId(std::string gameId) { id = std::move(gameId); }

    void StartOnGameInitialized() {
        Later([](RemoteGame& game) { game.OnGameInitialized(); });
    }
    void TimeOutFindGame() {
        Later([](RemoteGame& game) { game.OnFindGameTimeOut(); });
    }
    void PlayerDisconnected(Player player) {
        std::erase(players, player);
        Later([player](RemoteGame& game) {
            game.OnPlayerDisconnected(player);
            game.TriggerPlayerDisconnectedListeners(player);
        });
    }
    void PlayerJoined(Player player) {
        Later([player](RemoteGame& game) {
            game.OnPlayerJoined(player);
            game.TriggerPlayerJoinedListeners(player);
        });
    }
    void Reconnected() {
        Later([](RemoteGame& game) { game.OnReconnected(); });
    }
    void Reconnecting() {
        Later([](RemoteGame& game) { game.OnReconnecting(); });
    }
    void ReconnectingFailed() {
        Later([](RemoteGame& game) { game.OnReconnectionFailed(); });
    }
    void ServerShutdown() {
        Later([](RemoteGame& game) { game.OnServerShutdown(); });
    }
    void OnNotifyStartRoomProcessing() {
        Later([](RemoteGame& game) { game.OnGameConnecting(); });
    }
    void MonitorStartRoomProcessing() {}

    /// The first player with that id, or null.
    Player GetPlayer(const std::string& playerId) const {
        const auto found = std::ranges::find_if(players, [&](const Player& player) { return player->Id == playerId; });
        return found == players.end() ? nullptr : *found;
    }
    /// Reads the players again from the session.
    Core::Net::Promise<> AddPlayer(const std::string& playerId) {
        OnPlayerAdded(playerId);
        return Core::Net::Promise<>::Instant();
    }

    // Listeners: each is added once, held weakly, and told in the order added.
    void AddPlayerListener(Engine::Ref<PlayerListener> listener) { playerListeners.Add(listener); }
    void RemovePlayerListener(Engine::Ref<PlayerListener> listener) { playerListeners.Remove(listener); }
    void AddSyncListener(Engine::Ref<SyncListener> listener) { syncListeners.Add(listener); }
    void RemoveSyncListener(Engine::Ref<SyncListener> listener) { syncListeners.Remove(listener); }
    void AddSyncListener(Engine::Ref<SyncListener> listener, const std::vector<std::string>& syncIds) {
        for (const std::string& syncId : syncIds)
            AddOnce(specificSyncListeners, syncId, listener);
    }
    void RemoveSyncListener(Engine::Ref<SyncListener> listener, const std::vector<std::string>& syncIds) {
        for (const std::string& syncId : syncIds)
            RemoveOnce(specificSyncListeners, syncId, listener);
    }
    void AddSyncFailedListener(Engine::Ref<SyncFailedListener> listener) { syncFailedListeners.Add(listener); }
    void RemoveSyncFailedListener(Engine::Ref<SyncFailedListener> listener) { syncFailedListeners.Remove(listener); }
    void AddSyncFailedListener(Engine::Ref<SyncFailedListener> listener, const std::vector<std::string>& syncIds) {
        for (const std::string& syncId : syncIds)
            AddOnce(specificSyncFailedListeners, syncId, listener);
    }
    void RemoveSyncFailedListener(Engine::Ref<SyncFailedListener> listener, const std::vector<std::string>& syncIds) {
        for (const std::string& syncId : syncIds)
            RemoveOnce(specificSyncFailedListeners, syncId, listener);
    }
    template <class A>
    void AddActionPerformedListener(Engine::Ref<ActionPerformedListenerOf<A>> listener) {
        AddOnce(typedActionListeners, Engine::TypeOf<A>().name, Engine::Ref<TypedActionListener>(listener));
    }
    template <class A>
    void RemoveActionPerformedListener(Engine::Ref<ActionPerformedListenerOf<A>> listener) {
        RemoveOnce(typedActionListeners, Engine::TypeOf<A>().name, Engine::Ref<TypedActionListener>(listener));
    }
    void AddActionPerformedListener(Engine::Ref<ActionPerformedListener> listener) { actionListeners.Add(listener); }
    void RemoveActionPerformedListener(Engine::Ref<ActionPerformedListener> listener) {
        actionListeners.Remove(listener);
    }
    template <class G>
    void AddGameInfoUpdatedListener(Engine::Ref<GameInfoUpdatedListenerOf<G>> listener) {
        AddOnce(typedGameInfoListeners, ShortName<G>(), Engine::Ref<TypedGameInfoListener>(listener));
    }
    template <class G>
    void RemoveGameInfoUpdatedListener(Engine::Ref<GameInfoUpdatedListenerOf<G>> listener) {
        RemoveOnce(typedGameInfoListeners, ShortName<G>(), Engine::Ref<TypedGameInfoListener>(listener));
    }
    void AddGameInfoUpdatedListener(Engine::Ref<GameInfoUpdatedListener> listener) { gameInfoListeners.Add(listener); }
    void RemoveGameInfoUpdatedListener(Engine::Ref<GameInfoUpdatedListener> listener) {
        gameInfoListeners.Remove(listener);
    }

    // Triggers: each over a copy of its list, the general listeners before those of the id or type.
    void TriggerPlayerJoinedListeners(const Player& player) {
        for (const auto& listener : playerListeners.Copy())
            listener->OnPlayerJoined(player);
    }
    void TriggerPlayerDisconnectedListeners(const Player& player) {
        for (const auto& listener : playerListeners.Copy())
            listener->OnPlayerDisconnected(player);
    }
    void TriggerSyncListeners(const std::string& syncId) {
        for (const auto& listener : syncListeners.Copy())
            listener->OnSync(syncId);
        for (const auto& listener : Specific(specificSyncListeners, syncId))
            listener->OnSync(syncId);
    }
    void TriggerSyncLateListeners(const std::string& syncId) {
        for (const auto& listener : syncListeners.Copy())
            listener->OnSyncLate(syncId);
        for (const auto& listener : Specific(specificSyncListeners, syncId))
            listener->OnSyncLate(syncId);
    }
    void TriggerSyncExpiredListeners(const std::string& syncId) {
        for (const auto& listener : syncListeners.Copy())
            listener->OnSyncExpired(syncId);
        for (const auto& listener : Specific(specificSyncListeners, syncId))
            listener->OnSyncExpired(syncId);
    }
    void TriggerSyncFailedListeners(const std::string& syncId) {
        for (const auto& listener : syncFailedListeners.Copy())
            listener->OnSyncFailed(syncId);
        for (const auto& listener : Specific(specificSyncFailedListeners, syncId))
            listener->OnSyncFailed(syncId);
    }
    /// The typed listeners of the type first, then the untyped ones.
    void TriggerActionPerformedListeners(const std::string& type, const std::shared_ptr<ActionInfo>& actionInfo,
                                         const std::string& providerId) {
        const Player provider = GetPlayer(providerId);
        for (const auto& listener : Specific(typedActionListeners, type))
            listener->Performed(actionInfo, provider);
        for (const auto& listener : actionListeners.Copy())
            listener->OnActionPerformed(actionInfo, provider);
    }
    void TriggerActionSyncedListeners(const std::string& type, const std::shared_ptr<ActionInfo>& actionInfo,
                                      const std::string& providerId) {
        const Player provider = GetPlayer(providerId);
        for (const auto& listener : Specific(typedActionListeners, type))
            listener->Synced(actionInfo, provider);
        for (const auto& listener : actionListeners.Copy())
            listener->OnActionSynced(actionInfo, provider);
    }
    void TriggerGameInfoUpdatedListeners(GameInfo& gameInfo) {
        for (const auto& listener : Specific(typedGameInfoListeners, ShortNameOf(gameInfo)))
            listener->Updated(gameInfo);
        for (const auto& listener : gameInfoListeners.Copy())
            listener->OnGameInfoUpdated(gameInfo);
    }

    // What the session's rerouter calls.
    void OnActionPerformed(const std::string& actionType, const std::shared_ptr<ActionInfo>& actionInfo,
                           const std::string& providerId) {
        Engine::Log::Info("Action " + actionType + " performed by " + providerId);
        TriggerActionPerformedListeners(actionType, actionInfo, providerId);
        Player provider = GetPlayer(providerId);
        if (!provider) {
            AddPlayer(providerId);
            provider = GetPlayer(providerId);
        }
        if (const auto handler = actionReceivedMethods.find(actionType); handler != actionReceivedMethods.end()) {
            Later([call = handler->second, actionInfo, provider](RemoteGame&) { call(actionInfo, provider); });
        }
    }
    void OnActionSynced(const std::string& actionType, const std::shared_ptr<ActionInfo>& actionInfo,
                        const std::string& providerId) {
        const Player provider = GetPlayer(providerId);
        TriggerActionSyncedListeners(actionType, actionInfo, providerId);
        if (const auto handler = actionSyncMethods.find(actionType); handler != actionSyncMethods.end()) {
            Later([call = handler->second, actionInfo, provider](RemoteGame&) { call(actionInfo, provider); });
        }
    }
    void OnSynced(const std::string& syncId) {
        Engine::Log::Info("Sync initiated for " + syncId);
        TriggerSyncListeners(syncId);
        if (syncMethod) {
            Later([call = syncMethod, syncId](RemoteGame&) { call(syncId); });
        } else {
            Engine::Log::Info("No main sync method found.");
        }
        if (const auto handler = specificSyncMethods.find(syncId); handler != specificSyncMethods.end()) {
            Later([call = handler->second](RemoteGame&) { call(); });
        } else {
            Engine::Log::Info("No specific sync method found.");
        }
    }
    void OnGameInfoUpdated(const std::string& gameInfoName, const Engine::JsonValue& gameInfoData) {
        Engine::Log::Info("got Update from plexod game " + gameInfoData.Dump());
        if (gameInfoData.IsNull())
            return;
        const auto tracked = trackedGameInfos.find(gameInfoName);
        if (tracked == trackedGameInfos.end())
            return;
        tracked->second->Parse(gameInfoData);
        TriggerGameInfoUpdatedListeners(*tracked->second);
    }
    void OnGameInfoUpdate(GameInfo& gameInfo) {
        Engine::Log::Info("Sent Update to plexod game");
        if (plexodGame)
            plexodGame->UpdateGameInfo(gameInfo.Name, gameInfo.Serialize());
    }
    void OnGameInfoStop(GameInfo& gameInfo) {
        if (plexodGame)
            plexodGame->StopLiveGameInfo(gameInfo.Name);
    }

    /// The named live game info, tracked from now on; made from the session's value, or `defaultGameInfo` (which is
    /// then published) when the session has none.
    template <class G>
    std::shared_ptr<G> GetLiveGameInfo(const std::string& gameInfoName, std::shared_ptr<G> defaultGameInfo = nullptr) {
        if (const auto tracked = trackedGameInfos.find(gameInfoName); tracked != trackedGameInfos.end())
            return std::dynamic_pointer_cast<G>(tracked->second);
        const Engine::JsonValue live = plexodGame ? plexodGame->GetLiveGameInfo(gameInfoName) : Engine::JsonValue();
        const bool takeDefault = live.IsNull() && defaultGameInfo;
        std::shared_ptr<G> info = takeDefault ? defaultGameInfo : std::make_shared<G>();
        if (!takeDefault && live.IsObject())
            info->Parse(live);
        info->Name = gameInfoName;
        info->tracker = rerouter.get();
        trackedGameInfos[gameInfoName] = info;
        if (takeDefault)
            info->Update();
        return info;
    }

    // What a subclass may react to; each comes on the main thread.
    virtual void OnGameConnecting() {}
    virtual void OnFindGameTimeOut() {}
    virtual void OnReconnecting() {}
    /// A player sent an action that was dropped unread; after the actions that came before it.
    virtual void OnActionRefused(const Player& /*provider*/, const std::string& /*reason*/) {}
    virtual void OnReconnected() {}
    virtual void OnReconnectionFailed() {}
    virtual void OnPlayerJoined(const Player& /*player*/) {}
    virtual void OnPlayerDisconnected(const Player& /*player*/) {}
    /// Once, when every player is there; for a game without a session when `PlexoUtility::StartRemoteGame` is called.
    virtual void OnGameInitialized() {}
    virtual void OnServerShutdown() {}

protected:
    /// Where a subclass declares its handlers, with the four calls below.
    virtual void DeclareHandlers() {}
    template <class A>
    void OnAction(std::function<void(const A&, const Player&)> handler) {
        DeclareHandler<A>(actionReceivedMethods, std::move(handler));
    }
    template <class A>
    void OnActionSync(std::function<void(const A&, const Player&)> handler) {
        DeclareHandler<A>(actionSyncMethods, std::move(handler));
    }
    /// Told of every completed sync.
    void OnSync(std::function<void(const std::string&)> handler) { syncMethod = std::move(handler); }
    /// Told when the sync of that id completes.
    void OnSync(const std::string& syncId, std::function<void()> handler) {
        specificSyncMethods[syncId] = std::move(handler);
    }

private:
    using Handler = std::function<void(const std::shared_ptr<ActionInfo>&, const Player&)>;

    /// Runs `work` on the main thread through the package's queue, while this game still exists.
    void Later(std::function<void(RemoteGame&)> work) {
        PlexoManager::SavedRun(Engine::TiedTo(*this, [this, work = std::move(work)] { work(*this); }));
    }

    void OnPlayerAdded(const std::string& /*playerId*/) { OnInitialize(); }

    void OnInitialize() {
        SyncPlayersList();
        if (initializedCalled)
            return;
        const std::int64_t limit = plexodGame ? plexodGame->Limit() : 0;
        Engine::Log::Info(Engine::Format("Checking if players present {} {}", players.size(), limit));
        if (!players.empty() && static_cast<std::int64_t>(players.size()) == limit) {
            singular = players.front();
            initializedCalled = true;
            StartOnGameInitialized();
        }
    }

    /// Reads the players from the session into a new list, which then replaces the old one; a record that does not
    /// read is left out and logged, so one bad record never empties the list.
    void SyncPlayersList() {
        if (!plexodGame)
            return;
        std::vector<Player> list;
        for (const auto& [playerId, info] : plexodGame->Players()) {
            try {
                auto record = std::make_shared<T>();
                record->Parse(info);
                record->Id = playerId;
                const Engine::JsonValue* index = info.Find("Index");
                record->Index =
                    index && index->GetKind() == Engine::JsonValue::Kind::Int ? static_cast<int>(index->AsInt()) : 0;
                list.push_back(std::move(record));
            } catch (const std::exception& unreadable) {
                Engine::Log::Warning("Left out the record of a player that does not read: " +
                                     std::string(unreadable.what()));
            }
        }
        std::ranges::stable_sort(list, [](const Player& a, const Player& b) { return a->Index < b->Index; });
        // The singular player stays the same player across the new records.
        if (singular) {
            const auto same =
                std::ranges::find_if(list, [&](const Player& player) { return player->Id == singular->Id; });
            singular = same == list.end() ? singular : *same;
        }
        players = std::move(list);
    }

    template <class A>
    void DeclareHandler(std::map<std::string, Handler>& table, std::function<void(const A&, const Player&)> handler) {
        const std::string type = Engine::TypeOf<A>().name;
        if (table.contains(type))
            throw std::logic_error("Two handlers for the action record " + type);
        table[type] = [handler = std::move(handler)](const std::shared_ptr<ActionInfo>& action,
                                                     const Player& provider) {
            if (const auto* record = dynamic_cast<const A*>(action.get()))
                handler(*record, provider);
        };
    }

    template <class L>
    static void AddOnce(Core::MultiDictionary<std::string, Engine::Ref<L>>& table, const std::string& key,
                        Engine::Ref<L> listener) {
        if (table.ContainsKey(key) && std::ranges::count(table[key], listener) > 0)
            return;
        table.AddTo(key, listener);
    }
    template <class L>
    static void RemoveOnce(Core::MultiDictionary<std::string, Engine::Ref<L>>& table, const std::string& key,
                           Engine::Ref<L> listener) {
        if (table.ContainsKey(key))
            table.RemoveFrom(key, listener);
    }
    /// The listeners under `key` that still exist, as a copy.
    template <class L>
    static std::vector<Engine::Ref<L>> Specific(const Core::MultiDictionary<std::string, Engine::Ref<L>>& table,
                                                const std::string& key) {
        std::vector<Engine::Ref<L>> copy;
        if (table.ContainsKey(key)) {
            for (const auto& listener : table[key]) {
                if (listener)
                    copy.push_back(listener);
            }
        }
        return copy;
    }
    /// A type's name without its namespaces.
    static std::string ShortName(const std::string& name) {
        const auto colon = name.rfind(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }
    template <class G>
    static std::string ShortName() {
        return ShortName(Engine::TypeOf<G>().name);
    }
    static std::string ShortNameOf(GameInfo& gameInfo) { return ShortName(gameInfo.GetSerializedType()); }

    std::shared_ptr<PlexodGame> plexodGame;
    std::unique_ptr<RemoteGameRerouter> rerouter;
    bool initializedCalled = false;
    std::string id;
    std::vector<Player> players;
    Player singular;

    Engine::Listeners<PlayerListener> playerListeners;
    Engine::Listeners<SyncListener> syncListeners;
    Core::MultiDictionary<std::string, Engine::Ref<SyncListener>> specificSyncListeners;
    Engine::Listeners<SyncFailedListener> syncFailedListeners;
    Core::MultiDictionary<std::string, Engine::Ref<SyncFailedListener>> specificSyncFailedListeners;
    Core::MultiDictionary<std::string, Engine::Ref<TypedActionListener>> typedActionListeners;
    Engine::Listeners<ActionPerformedListener> actionListeners;
    Core::MultiDictionary<std::string, Engine::Ref<TypedGameInfoListener>> typedGameInfoListeners;
    Engine::Listeners<GameInfoUpdatedListener> gameInfoListeners;
    std::map<std::string, Handler> actionReceivedMethods;
    std::map<std::string, Handler> actionSyncMethods;
    std::function<void(const std::string&)> syncMethod;
    std::map<std::string, std::function<void()>> specificSyncMethods;
    std::map<std::string, std::shared_ptr<GameInfo>> trackedGameInfos;
};
