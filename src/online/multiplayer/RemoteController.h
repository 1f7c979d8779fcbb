#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/base/Listeners.h"
#include "match/board/GameModeManager.h"
#include "match/board/Mind.h"
#include "match/board/PseudoController.h"
#include "match/board/TurnBoardManager.h"
#include "match/modes/Recyclable.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/plexo/RemoteGame.h"

class RemoteDuel;

/// Plays the side of the person on the other device. It tells that device of every move and powerup the local human
/// starts, and plays what arrives from it on its own side, one action per turn, once the turn engine lets it. Every
/// index that crosses the wire is in the sender's numbering: the sender's row is the other row here.
///
/// What arrives is checked twice: for its shape when it arrives, and against the board when it is carried out. An
/// action that fails either check changes nothing, and ends the duel as if the other device had gone.
class RemoteController final : public PseudoController,
                               public GameModeManager::GameModeListener,
                               public Player::ActionInitiatedListener,
                               public TurnBoardManager::TurnListener,
                               public TurnBoardManager::ProceedListener,
                               public Recyclable,
                               public RemoteGame<MatchDuelPlayer>::ActionPerformedListenerOf<RemotePowerupAction>,
                               public RemoteGame<MatchDuelPlayer>::ActionPerformedListenerOf<RemoteMoveAction> {
public:
    using DuelPlayerRef = RemoteGame<MatchDuelPlayer>::Player;

    /// This side has the turn, and nothing is left to carry out.
    struct ActionQueueCompletedListener {
        virtual ~ActionQueueCompletedListener() = default;
        virtual void OnActionQueueCompleted() = 0;
    };

    /// A received action, in this board's numbering. A powerup is held by its catalogue template until it is carried
    /// out, when the side's stack must hold a copy of it.
    struct ActionMoveIndex {
        Engine::Ref<PlayerAction> playerAction;
        MoveIndex moveIndex;
    };

    static void Describe(Engine::TypeBuilder<RemoteController>& type);

    bool ShouldNotActOnHalt() const override { return false; }
    bool IsRemote() const override { return true; }

    void AddActionQueueCompletedListener(Engine::Ref<ActionQueueCompletedListener> listener) {
        ActionQueueCompletedListeners.Add(listener);
    }
    void RemoveActionQueueCompletedListener(Engine::Ref<ActionQueueCompletedListener> listener) {
        ActionQueueCompletedListeners.Remove(listener);
    }

    bool HasActionsQueued() const { return !receivedActionsQueue.empty(); }
    bool IsTurnHalted() const;
    /// Whether either side has begun an action in the turn that runs now.
    bool HasActedThisTurn() const { return currentTurnUsedUp || humanActedThisTurn; }
    static MoveIndex TranslateMoveIndex(const MoveIndex& moveIndex) {
        return {1 - moveIndex.playerIndex, moveIndex.slotIndex};
    }

    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnActionInitiated(PlayerActionIndex playerActionIndex) override;
    void OnTurn(Player& turnPlayer) override;
    void OnProceed() override;
    void OnRecycle() override;
    void OnActionPerformed(const RemotePowerupAction& action, const DuelPlayerRef& provider) override;
    void OnActionPerformed(const RemoteMoveAction& action, const DuelPlayerRef& provider) override;

    Engine::Listeners<ActionQueueCompletedListener> ActionQueueCompletedListeners;
    Engine::Ref<RemoteDuel> remoteDuel;

private:
    void WhenStarted() override;
    void WhenDestroyed() override;
    void CheckTurn();
    void CarryOutAction(const ActionMoveIndex& action);
    /// The pit in this board's numbering, or none when the sender named no pit of this side.
    std::optional<MoveIndex> ReceivedPit(std::int64_t playerIndex, std::int64_t slotIndex, bool storeAllowed) const;
    void Reject(const std::string& reason);
    void Listen(bool on);

    std::deque<ActionMoveIndex> receivedActionsQueue;
    bool currentTurnUsedUp = false;
    bool humanActedThisTurn = false;
    bool listening = false;
    Engine::Ref<Player> human;
    /// The rules model that a received move is checked against before it is made.
    Mind mind;
};
