#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "match/board/GameModeManager.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/plexo/RemoteGame.h"

class Controller;
class Duel;
class MultiplayerOpponentProfile;
class RemoteDuelControl;

/// The online duel's session as the game sees it: the room's players as duel records, and the opponent among them. A
/// bot game has one too, without a session.
class RemoteDuel final : public RemoteGame<MatchDuelPlayer> {
public:
    /// While the session's players still hold the opponent, and this device's link to the room is up.
    bool IsOpponentPresent() const;
    /// The first player whose realtime id is not the signed-in one.
    void SetOpponent();
    /// In a room, the local player is the one under the room's id of this device; in a game without a session, the one
    /// that declares this device's realtime id.
    bool IsLocal(const DuelPlayer& player) const;
    /// Whether this device's link to the room is up; a game without a session needs none.
    bool IsLinked() const;

    void OnGameConnecting() override {}
    void OnFindGameTimeOut() override;
    void OnPlayerDisconnected(const Player& player) override;
    void OnGameInitialized() override;
    /// An action of the opponent's that does not read ends the duel as its disconnect would.
    void OnActionRefused(const Player& provider, const std::string& reason) override;
    /// This device's link to the room dropped, and the room cannot be joined again: the duel ends as its disconnect.
    void OnReconnectionFailed() override;

    Engine::Ref<RemoteDuelControl> control;
    Player Opponent;
};

/// One aspect of the two boards that the control keeps in step.
class RemoteDuelSubControl : public Engine::Tracked {
public:
    virtual void OnGameStart() {}
    virtual void OnGameEnd(const GameResults& /*gameResults*/) {}
    virtual void OnInitializeRemoteDuel() {}
    virtual void OnTerminateRemoteDuel() {}

    Engine::Ref<RemoteDuelControl> control;

protected:
    RemoteDuel* Session() const;
    bool IsSingular() const;
    /// Logs what the other device sent that this one cannot accept, and ends the duel as if that device had gone.
    void RejectPeer(const std::string& reason) const;
    void Sync(const std::string& syncId);
    void SendAction(ActionInfo& actionInfo);
    template <class A>
    void JustSendAction() {
        A action;
        SendAction(action);
    }
};

/// Turns the session's events into the steps of an online duel: it readies the opponent when a room is found,
/// launches the duel, chooses who moves first, and tells its sub-controls of each game.
class RemoteDuelControl : public Engine::Component, public GameModeManager::GameModeListener {
public:
    struct GameConnectListener {
        virtual ~GameConnectListener() = default;
        virtual void OnGameConnected(const std::shared_ptr<MatchDuelPlayer>& opponent) = 0;
        virtual void OnGameConnectFailed() = 0;
    };
    struct RemoteDuelInitializedListener {
        virtual ~RemoteDuelInitializedListener() = default;
        virtual void OnRemoteDuelInitialized() = 0;
        virtual void OnRemoteDuelTerminated() = 0;
    };

    /// The sync that both sides ask for a rematch.
    static constexpr std::string_view kRematchSync = "Rematch";

    static void Describe(Engine::TypeBuilder<RemoteDuelControl>& type);

    void AddGameConnectListener(Engine::Ref<GameConnectListener> listener) { GameConnectListeners.Add(listener); }
    void RemoveGameConnectListener(Engine::Ref<GameConnectListener> listener) { GameConnectListeners.Remove(listener); }
    void AddRemoteDuelInitializedListener(Engine::Ref<RemoteDuelInitializedListener> listener) {
        RemoteDuelInitializedListeners.Add(listener);
    }
    void RemoveRemoteDuelInitializedListener(Engine::Ref<RemoteDuelInitializedListener> listener) {
        RemoteDuelInitializedListeners.Remove(listener);
    }

    void ConnectToRemoteDuel(RemoteDuel& value);
    void PrepareMatch();
    void MatchFindTimeOut();
    /// Launches the duel against the prepared opponent.
    void BeginGame();
    void OnTerminateRemoteDuel();
    /// The other device sent what this one cannot accept: the duel ends as if it had gone, and the session is left,
    /// so that the other device sees the same. Once per session.
    void RejectPeer();
    /// This device's link to the server dropped: once the opponent is known, the duel ends as this device's
    /// disconnect, which the other device sees as well, and the session is left. Once per session.
    void LinkLost();
    bool IsLinkLost() const { return linkLost; }

    template <class T>
    T* GetSubControl() const {
        for (const auto& sub : subControls) {
            if (auto* found = dynamic_cast<T*>(sub.get()))
                return found;
        }
        return nullptr;
    }
    Engine::Ref<Controller> GetController(const DuelPlayer& duelPlayer) const;
    RemoteDuel* CurrentRemoteDuel() const { return remoteDuel.Get(); }
    Engine::Ref<MultiplayerOpponentProfile> OpponentProfile() const { return opponentProfile; }
    Engine::Ref<Duel> CurrentDuel() const { return duel; }

    Engine::Listeners<GameConnectListener> GameConnectListeners;
    Engine::Listeners<RemoteDuelInitializedListener> RemoteDuelInitializedListeners;
    int maxRematchesAllowed = 0;
    /// False in a bot game: the sub-controls sit it out, and the computer plays the opponent.
    bool notifySubcontrolsOnGame = true;

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;

    Engine::Ref<MultiplayerOpponentProfile> opponentProfile;
    Engine::Ref<RemoteDuel> remoteDuel;
    Engine::Ref<Duel> duel;
    std::vector<std::unique_ptr<RemoteDuelSubControl>> subControls;
    bool peerRejected = false;
    bool linkLost = false;
};
