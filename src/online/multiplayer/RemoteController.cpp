/*
 * Carries actions both ways between the board and the duel's session. What the local human starts
 * goes out at once as a RemoteMoveAction or a RemotePowerupAction; what arrives is checked for its
 * shape, turned into this board's numbering and queued. CheckTurn is the one way out of the queue,
 * and arrivals, new turns and proceeds all lead to it, so an action may come in before the board
 * is ready for it. The listeners are registered from the start of a game on this board until its
 * end or the controller's destruction.
 */
#include "online/multiplayer/RemoteController.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/MoveBoardManager.h"
#include "match/board/MoveIndex.h"
#include "match/board/Player.h"
#include "match/board/PowerupBoardManager.h"
#include "match/board/PowerupStack.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/Slot.h"
#include "online/multiplayer/RemoteDuel.h"
#include "profile/persistence/SceneObjectEncoder.h"

namespace Log = Engine::Log;

namespace {

std::string Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

ULVARO_REGISTER(RemoteController);

void RemoteController::Describe(Engine::TypeBuilder<RemoteController>& type) {
    type.Base<Controller>();
}

void RemoteController::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Multiplayer);
}

void RemoteController::WhenDestroyed() {
    // Before a game has started, Listen returns before it reads player->board, so this needs no
    // board of its own.
    Listen(false);
    if (const auto modes = GameModeManager::Instance())
        modes->RemoveGameModeListener<Duel>(this);
}

bool RemoteController::IsTurnHalted() const {
    return player->board->turnManager->IsHalted();
}

// Calling it twice with the same value changes nothing, so no listener is added or removed twice.
// remoteDuel must be set before this turns on and stay the same until it turns off, since the
// removal goes to whatever it holds by then.
void RemoteController::Listen(bool on) {
    if (on == listening)
        return;
    listening = on;
    TurnBoardManager& turns = *player->board->turnManager;
    if (on) {
        // Looked up when listening begins and kept, so that the removal later reaches the same
        // player.
        human = player->board->GetPlayerControlledPlayer();
        if (human)
            human->AddActionInitiatedListener(this);
        if (remoteDuel) {
            remoteDuel->AddActionPerformedListener<RemoteMoveAction>(this);
            remoteDuel->AddActionPerformedListener<RemotePowerupAction>(this);
        }
        turns.AddTurnListener(this);
        turns.AddProceedListener(this);
        return;
    }
    if (human)
        human->RemoveActionInitiatedListener(this);
    if (remoteDuel) {
        remoteDuel->RemoveActionPerformedListener<RemoteMoveAction>(this);
        remoteDuel->RemoveActionPerformedListener<RemotePowerupAction>(this);
    }
    turns.RemoveTurnListener(this);
    turns.RemoveProceedListener(this);
}

// The queue, the flags and the rules model must be ready before Listen(true), because from then on
// a callback can lead to CheckTurn and carry an action out.
void RemoteController::OnGameModeStart(GameMode& gameMode) {
    if (gameMode.board != player->board)
        return;
    receivedActionsQueue.clear();
    currentTurnUsedUp = false;
    humanActedThisTurn = false;
    mind.player = player;
    mind.LearnRules(*player->board->ruleManager);
    Listen(true);
}

void RemoteController::OnGameModeEnd(GameMode& gameMode, const GameResults& /*gameResults*/) {
    if (gameMode.board == player->board)
        Listen(false);
}

void RemoteController::OnRecycle() {
    receivedActionsQueue.clear();
}

// Sends the pit in this device's own numbering; the receiver does the translating. Without a
// session or a slot nothing is sent, and the turn does not count as acted in.
void RemoteController::OnActionInitiated(PlayerActionIndex playerActionIndex) {
    if (!remoteDuel || !playerActionIndex.slot)
        return;
    humanActedThisTurn = true;
    const MoveIndex pit = MoveIndexOf(*playerActionIndex.slot);
    if (const auto move = playerActionIndex.playerAction.As<Move>()) {
        RemoteMoveAction action;
        // A move travels as its place in the move manager's list, so both devices must hold the
        // same moves in the same order.
        action.moveIndex = player->board->moveManager->GetMoveIndex(move);
        action.playerIndex = pit.playerIndex;
        action.slotIndex = pit.slotIndex;
        remoteDuel->SendAction(action);
    } else if (const auto powerup = playerActionIndex.playerAction.As<Powerup>()) {
        RemotePowerupAction action;
        action.powerupId = SceneObjectEncoder::GetId(player->board->powerupManager->GetPowerupTemplateOf(powerup));
        action.playerIndex = pit.playerIndex;
        action.slotIndex = pit.slotIndex;
        remoteDuel->SendAction(action);
    }
}

// The range is checked on the 64-bit values, so the casts to int cannot turn a huge number into a
// valid pit. The row is then swapped: a received 0-3 becomes 1-3 here.
std::optional<MoveIndex> RemoteController::ReceivedPit(std::int64_t playerIndex, std::int64_t slotIndex,
                                                       bool storeAllowed) const {
    if (playerIndex < 0 || playerIndex >= MindBoard::kSides)
        return std::nullopt;
    // With storeAllowed, the index kPitsPerSide passes too, one past the last pit.
    const std::int64_t slots = storeAllowed ? kPitsPerSide + 1 : kPitsPerSide;
    if (slotIndex < 0 || slotIndex >= slots)
        return std::nullopt;
    return TranslateMoveIndex(MoveIndex(static_cast<int>(playerIndex), static_cast<int>(slotIndex)));
}

void RemoteController::OnActionPerformed(const RemoteMoveAction& action, const DuelPlayerRef& /*provider*/) {
    const std::optional<MoveIndex> pit = ReceivedPit(action.playerIndex, action.slotIndex, false);
    // The pit is already translated here. If this side has index 1, a sent row 0 becomes 1 and
    // passes, while a sent row 1 becomes 0 and is rejected.
    if (!pit || pit->playerIndex != player->board->IndexOf(player)) {
        Reject(
            Engine::Format("a move on the pit {}-{}, which is none of its own", action.playerIndex, action.slotIndex));
        return;
    }
    const auto& moves = player->board->moveManager->Moves();
    if (action.moveIndex < 0 || action.moveIndex >= std::ssize(moves)) {
        Reject(Engine::Format("the move {}, which this board does not have", action.moveIndex));
        return;
    }
    receivedActionsQueue.push_back({moves[static_cast<std::size_t>(action.moveIndex)], *pit});
    Log::Info("RC| Queue move");
    CheckTurn();
}

// Unlike a move, a powerup may aim at either row and at a store, so only the range of the pit is
// checked.
void RemoteController::OnActionPerformed(const RemotePowerupAction& action, const DuelPlayerRef& /*provider*/) {
    const std::optional<MoveIndex> pit = ReceivedPit(action.playerIndex, action.slotIndex, true);
    if (!pit) {
        Reject(Engine::Format("a powerup on the pit {}-{}, which is not on the board", action.playerIndex,
                              action.slotIndex));
        return;
    }
    const auto templateObject = SceneObjectEncoder::Get<Powerup>(action.powerupId);
    const auto& catalogue = player->board->powerupManager->powerups;
    // An id that resolves to a powerup is not enough: it must also stand in this board's
    // catalogue.
    if (!templateObject || std::ranges::find(catalogue, templateObject) == catalogue.end()) {
        Reject("the powerup \"" + action.powerupId + "\", which is no powerup of the catalogue");
        return;
    }
    receivedActionsQueue.push_back({templateObject, *pit});
    Log::Info("RC| Queue powerup");
    CheckTurn();
}

// Carries out at most one action per turn. With two queued, the first is played and sets
// currentTurnUsedUp; the second waits until OnTurn clears the flag and this side has the turn
// again.
void RemoteController::CheckTurn() {
    const bool hasTurn = player->HasCurrentTurn();
    Log::Info("RC| HasCurrentTurn: " + Flag(hasTurn));
    if (!hasTurn)
        return;
    Log::Info("RC| currentTurnUsedUp: " + Flag(currentTurnUsedUp));
    if (currentTurnUsedUp)
        return;
    const bool halted = IsTurnHalted();
    Log::Info("RC| Is Halted: " + Flag(halted));
    if (halted)
        return;
    Log::Info("RC| Has action queued: " + Flag(HasActionsQueued()));
    if (HasActionsQueued()) {
        // Copied out and popped first, because Reject clears the queue while the action is still
        // in use. The flag is set before the action runs, so a call back into CheckTurn takes no
        // second one.
        const ActionMoveIndex action = receivedActionsQueue.front();
        receivedActionsQueue.pop_front();
        currentTurnUsedUp = true;
        CarryOutAction(action);
    } else {
        ActionQueueCompletedListeners.Trigger(&ActionQueueCompletedListener::OnActionQueueCompleted);
    }
}

// The rules are asked now and not on arrival, since the board may have changed while the action
// waited. A rejected action still leaves the turn marked as used up.
void RemoteController::CarryOutAction(const ActionMoveIndex& action) {
    if (const auto move = action.playerAction.As<Move>()) {
        if (!mind.IsPossibleMove(move, action.moveIndex, *this)) {
            Reject("the move " + action.moveIndex.Description() + ", which the rules do not allow now");
            return;
        }
        MakeMove(move, action.moveIndex);
    } else if (const auto templateObject = action.playerAction.As<Powerup>()) {
        // The queue holds the catalogue template; what gets used is the copy in this side's own
        // stack. A side without a stack ends in the rejection below.
        const auto powerup = player->powerupStack ? player->powerupStack->GetPowerupFromTemplate(templateObject)
                                                  : Engine::Ref<Powerup>();
        if (!powerup || !powerup->available || !powerup->IsAffordable(*player)) {
            Reject("a powerup that its side does not hold or cannot pay for");
            return;
        }
        if (!mind.IsPossiblePowerup(powerup, action.moveIndex, *this)) {
            Reject("the powerup on " + action.moveIndex.Description() + ", which the rules do not allow now");
            return;
        }
        UsePowerup(*powerup, action.moveIndex);
    }
}

// Runs for the turns of both sides. An action that arrived during the human's turn is picked up
// here once this side's turn begins.
void RemoteController::OnTurn(Player& /*turnPlayer*/) {
    Log::Info("RC| Turn used up is cleared");
    currentTurnUsedUp = false;
    humanActedThisTurn = false;
    CheckTurn();
}

// Tries again an action that a halt held back. The flags stay as they are, so a turn that has had
// its action gets no other.
void RemoteController::OnProceed() {
    Log::Info("RC| Proceed");
    CheckTurn();
}

// Drops whatever else is queued as well, so nothing the sender queued behind the bad action gets
// played.
void RemoteController::Reject(const std::string& reason) {
    receivedActionsQueue.clear();
    Log::Error("Rejected the opponent's action: " + reason);
    if (remoteDuel && remoteDuel->control)
        remoteDuel->control->RejectPeer();
}
