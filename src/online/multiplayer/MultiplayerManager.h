#pragma once

#include <memory>
#include <string>

#include "engine/base/Listeners.h"
#include "foundation/core/Manager.h"
#include "match/modes/GameTag.h"
#include "online/backend/BackendAuth.h"
#include "online/backend/BackendClientVersionChecker.h"
#include "online/multiplayer/ConnectionManager.h"

class MatchmakingManager;
class RemoteDuel;
class RemoteDuelControl;
class TicketManager;

/// The online session: whether the game is online, told by a small status machine that every online screen shows. At
/// start it walks from nothing to `Connected`: the network, the backend login by the device's key, the client-version
/// gate, then the identity's upload.
class MultiplayerManager : public Manager<MultiplayerManager>,
                           public ConnectionManager::ConnectionStateListener,
                           public BackendAuth::LoginListener,
                           public BackendClientVersionChecker::UpdatedClientConfirmedListener {
public:
    enum class MultiplayerStatus : int { Connecting = 0, Connected = 1, ConnectFailed = 2, ClientOutdated = 3 };

    struct MultiplayerStateListener {
        virtual ~MultiplayerStateListener() = default;
        virtual void OnMultiplayerState(MultiplayerStatus status) = 0;
    };

    /// The identity step, which the session waits on before it counts as connected.
    struct Identity {
        virtual ~Identity() = default;
        /// Ends in `OnIdentityConfirmed` once the identity is uploaded; a failure tells nobody.
        virtual void SynchronizeIdentity() = 0;
        virtual std::string Username() const = 0;
    };

    static void Describe(Engine::TypeBuilder<MultiplayerManager>& type);

    MultiplayerManager();
    ~MultiplayerManager() override;

    void Initialize() override;

    MultiplayerStatus Status() const { return status; }
    void Connect();
    void ConnectWithServer();
    /// For tools: any status, announced.
    void SetMultiplayerStatus(MultiplayerStatus value);
    /// Nothing in the game calls it.
    void OnServerConnectFailed(const std::string& message);
    void OnIdentityConfirmed();

    /// A search for an opponent, and its end: given up, or after the game.
    void FindMatch();
    void CancelFind();
    void LeaveMatch();

    void AddMultiplayerStateListener(Engine::Ref<MultiplayerStateListener> listener) {
        MultiplayerStateListeners.Add(listener);
    }
    void RemoveMultiplayerStateListener(Engine::Ref<MultiplayerStateListener> listener) {
        MultiplayerStateListeners.Remove(listener);
    }

    void OnAvailabilityChanged(ConnectionManager::Availability availability,
                               ConnectionManager::Availability previous) override;
    void OnReachabilityChanged(int reachability, int previous) override;
    void OnLogin() override;
    void OnLoginFailed() override;
    void OnUpdatedClientConfirmed() override;
    void OnNotUpdatedClientConfirmed() override;

    /// The identity that the session confirms, made in the first pass; a test may set another.
    void SetIdentity(std::shared_ptr<Identity> value) { identity = std::move(value); }
    Identity* GetIdentity() const { return identity.get(); }

    Engine::Listeners<MultiplayerStateListener> MultiplayerStateListeners;
    float serverConnectTimeout = 30;
    int multiplayerIntroductionLevel = 0;
    GameTag tags = GameTag::None;
    Engine::Ref<TicketManager> ticketManager;
    Engine::Ref<RemoteDuelControl> remoteDuelControl;
    Engine::Ref<MatchmakingManager> matchmakingManager;
    /// The duel of the current or the last search.
    std::shared_ptr<RemoteDuel> remoteDuel;

private:
    void WhenStarted() override;
    void WhenDestroyed() override;
    void ServerConnectTimeOut();
    void SetStatus(MultiplayerStatus value);

    MultiplayerStatus status = MultiplayerStatus::Connecting;
    std::shared_ptr<Identity> identity;
    std::string timeoutTimerId;
};
