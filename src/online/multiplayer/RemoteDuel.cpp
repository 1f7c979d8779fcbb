/*
 * Takes an online duel from a found room to its end. ConnectToRemoteDuel comes first, since it
 * ties session and control to each other; OnGameInitialized then picks the opponent and has the
 * control prepare the match. BeginGame launches the duel, and the start callback chooses who moves
 * first, tells the sub-controls and starts the turns. A rejected opponent and a lost link both go
 * through RemoteForfeitSubControl and leave the session, with peerRejected and linkLost keeping a
 * session from being left twice that way.
 */
#include "online/multiplayer/RemoteDuel.h"

#include <algorithm>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/match/results/GameOverDisplay.h"
#include "match/ai/AIController.h"
#include "match/board/Board.h"
#include "match/board/Duel.h"
#include "match/board/Player.h"
#include "match/board/TurnBoardManager.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/MultiplayerAnalytics.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/MultiplayerOpponentProfile.h"
#include "online/multiplayer/RemoteController.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/Plexor.h"
#include "profile/avatars/AvatarManager.h"

bool RemoteDuel::IsOpponentPresent() const {
    // Over a link that has gone, nobody is there to answer.
    return Opponent && std::ranges::find(Players(), Opponent) != Players().end() && IsLinked();
}

// With a session the room's id decides alone, even if two records carry the same peerId. Without
// one, a record that is no MatchDuelPlayer counts as not local.
bool RemoteDuel::IsLocal(const DuelPlayer& player) const {
    if (const auto& session = Session())
        return player.Id == session->LocalId();
    const auto* match = dynamic_cast<const MatchDuelPlayer*>(&player);
    return match != nullptr && match->peerId == Plexor::Auth().UID();
}

bool RemoteDuel::IsLinked() const {
    return !Session() || Session()->IsLinked();
}

// Leaves Opponent null when every player is local. The record is cut to fit in place, before
// PrepareMatch hands it to the profile and the listeners.
void RemoteDuel::SetOpponent() {
    const auto found = std::ranges::find_if(Players(), [this](const Player& player) { return !IsLocal(*player); });
    Opponent = found == Players().end() ? nullptr : *found;
    if (Opponent && Opponent->MakeFitToShow())
        Engine::Log::Error("The opponent's record held more than a record may show, and was cut to fit");
}

void RemoteDuel::OnFindGameTimeOut() {
    Engine::Log::Info("Time out called");
    if (control)
        control->MatchFindTimeOut();
}

// Only logs: Opponent stays set, which is why IsOpponentPresent searches the list of players as
// well.
void RemoteDuel::OnPlayerDisconnected(const Player& player) {
    Engine::Log::Info("Player " + (player ? player->username : std::string()) + " disconnected");
}

void RemoteDuel::OnActionRefused(const Player& provider, const std::string& reason) {
    // A refused action from anyone but the opponent does not end the duel.
    if (provider != Opponent || !control)
        return;
    Engine::Log::Error("Rejected the opponent's action: " + reason);
    control->RejectPeer();
}

void RemoteDuel::OnReconnectionFailed() {
    // A failure reported late by an earlier session must not end the duel that the control has
    // moved on to.
    if (control && control->CurrentRemoteDuel() == this)
        control->LinkLost();
}

void RemoteDuel::OnGameInitialized() {
    SetOpponent();
    const auto others = std::ranges::count_if(Players(), [this](const Player& player) { return !IsLocal(*player); });
    // A room must hold exactly one other player and one local one. Two players with one other pass
    // (1 and 1 + 1); two others without a local player fail on the first test, and one other
    // beside two local records fails on the second, 3 against 2. A game without a session skips
    // the check.
    if (Session() && (others != 1 || std::ssize(Players()) != others + 1)) {
        Engine::Log::Error(Engine::Format("Left a room with {} players, {} of them others", Players().size(), others));
        Leave();
        // A room that does not fit is reported as a search that found nobody, so the listeners
        // need no separate case for it.
        if (control)
            control->MatchFindTimeOut();
        return;
    }
    if (control)
        control->PrepareMatch();
}

RemoteDuel* RemoteDuelSubControl::Session() const {
    return control ? control->CurrentRemoteDuel() : nullptr;
}

bool RemoteDuelSubControl::IsSingular() const {
    const RemoteDuel* duel = Session();
    return duel != nullptr && duel->IsSingular();
}

void RemoteDuelSubControl::RejectPeer(const std::string& reason) const {
    Engine::Log::Error("Rejected the opponent's action: " + reason);
    if (control)
        control->RejectPeer();
}

// Without a control or a current duel the request is dropped silently, as in SendAction.
void RemoteDuelSubControl::Sync(const std::string& syncId) {
    if (RemoteDuel* duel = control ? control->CurrentRemoteDuel() : nullptr)
        duel->Sync(syncId);
}

void RemoteDuelSubControl::SendAction(ActionInfo& actionInfo) {
    if (RemoteDuel* duel = control ? control->CurrentRemoteDuel() : nullptr)
        duel->SendAction(actionInfo);
}

ULVARO_REGISTER(RemoteDuelControl);

void RemoteDuelControl::Describe(Engine::TypeBuilder<RemoteDuelControl>& type) {
    type.Field("maxRematchesAllowed", &RemoteDuelControl::maxRematchesAllowed)
        .Field("opponentProfile", &RemoteDuelControl::opponentProfile)
        .Method("BeginGame", &RemoteDuelControl::BeginGame);
}

void RemoteDuelControl::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Multiplayer);
    // Every fan-out follows this order.
    subControls.push_back(std::make_unique<RemotePopulateControl>());
    subControls.push_back(std::make_unique<RemotePowerupControl>());
    subControls.push_back(std::make_unique<RemoteForfeitSubControl>());
    subControls.push_back(std::make_unique<RemoteRematchRequestSubControl>());
    subControls.push_back(std::make_unique<RemoteTurnControl>());
    subControls.push_back(std::make_unique<RemoteGameOverResultControl>());
    for (const auto& sub : subControls)
        sub->control = this;
}

// Both links and the cleared flags must be in place before the sub-controls run, since they reach
// the session through the control. The listeners come last and so find the sub-controls
// initialized.
void RemoteDuelControl::ConnectToRemoteDuel(RemoteDuel& value) {
    remoteDuel = &value;
    value.control = this;
    peerRejected = false;
    linkLost = false;
    for (const auto& sub : subControls) {
        sub->control = this;
        sub->OnInitializeRemoteDuel();
    }
    RemoteDuelInitializedListeners.Trigger(&RemoteDuelInitializedListener::OnRemoteDuelInitialized);
}

void RemoteDuelControl::PrepareMatch() {
    if (!remoteDuel || !remoteDuel->Opponent)
        return;
    if (opponentProfile) {
        opponentProfile->BuildFrom(*remoteDuel->Opponent);
        if (const auto avatars = AvatarManager::Instance())
            avatars->TransitionToOpponentVersus(*opponentProfile);
    }
    // A copy of the shared pointer, so the record outlives the calls even if a listener changes
    // the session's own.
    const auto opponent = remoteDuel->Opponent;
    GameConnectListeners.Trigger(&GameConnectListener::OnGameConnected, opponent);
    if (const auto session = MultiplayerManager::Instance(); session && session->matchmakingManager)
        session->matchmakingManager->SetIsFindingMatch(false);
}

void RemoteDuelControl::MatchFindTimeOut() {
    GameConnectListeners.Trigger(&GameConnectListener::OnGameConnectFailed);
    if (const auto session = MultiplayerManager::Instance(); session && session->matchmakingManager)
        session->matchmakingManager->SetIsFindingMatch(false);
}

// Does nothing while a game runs, so a repeated call cannot replace the opponent in the middle of
// a duel.
void RemoteDuelControl::BeginGame() {
    GameModeManager& modes = *GameModeManager::Instance();
    if (modes.IsInGame() || !remoteDuel)
        return;
    duel = modes.GetGameMode<Duel>();
    if (notifySubcontrolsOnGame) {
        // The controller needs its session before the launch, because it registers for the
        // session's actions when the game starts.
        duel->SetOpponent<RemoteController>(opponentProfile).remoteDuel = remoteDuel;
    } else {
        duel->SetOpponent<PseudoRemoteAIController>(opponentProfile);
    }
    modes.LaunchGameMode<Duel>(MultiplayerManager::Instance()->tags);
}

void RemoteDuelControl::OnGameModeStart(GameMode& gameMode) {
    // Taken from the mode that really started; a mode that is no Duel gives null and ends the
    // callback.
    duel = Engine::Ref<Duel>(dynamic_cast<Duel*>(&gameMode));
    if (!duel || !remoteDuel)
        return;
    const auto& singular = remoteDuel->Singular();
    Engine::Log::Info("Setting " + (singular ? singular->username : std::string()) + " as the initial player");
    // If the singular player is the opponent, GetController yields the controller on the other
    // side of the board, and that side begins. With no singular player or no controller,
    // firstPlayer keeps the value it had.
    if (singular) {
        if (const auto controller = GetController(*singular))
            duel->board->turnManager->firstPlayer = controller->player;
    }
    if (notifySubcontrolsOnGame) {
        // The sub-controls run before StartTurns below, so what they set up stands before the
        // first turn.
        for (const auto& sub : subControls)
            sub->OnGameStart();
    }
    const auto session = MultiplayerManager::Instance();
    const float waited =
        session && session->matchmakingManager ? session->matchmakingManager->LastMatchmakingWaitTime() : 0.0f;
    MultiplayerAnalytics::RegisterMatchStarted(*duel, waited);
    duel->StartTurns();
}

void RemoteDuelControl::OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) {
    // Gives the first move back to the local human, so that this duel's choice does not carry over
    // into the board's next game.
    gameMode.board->turnManager->firstPlayer = gameMode.board->GetPlayerControlledPlayer();
    if (notifySubcontrolsOnGame) {
        for (const auto& sub : subControls)
            sub->OnGameEnd(gameResults);
    }
    if (remoteDuel)
        MultiplayerAnalytics::RegisterMatchCompleted(gameResults, *remoteDuel);
}

// The sub-controls are told before the outside listeners, as on connecting. remoteDuel is left
// set.
void RemoteDuelControl::OnTerminateRemoteDuel() {
    for (const auto& sub : subControls)
        sub->OnTerminateRemoteDuel();
    RemoteDuelInitializedListeners.Trigger(&RemoteDuelInitializedListener::OnRemoteDuelTerminated);
}

void RemoteDuelControl::RejectPeer() {
    if (!remoteDuel || peerRejected)
        return;
    // Set before the calls below, so that a rejection or a lost link they bring about returns at
    // once. The forfeit is told first, while the session has not been left yet.
    peerRejected = true;
    if (auto* forfeit = GetSubControl<RemoteForfeitSubControl>())
        forfeit->OpponentDisconnected();
    remoteDuel->Leave();
}

void RemoteDuelControl::LinkLost() {
    // Still searching, the room has nobody else to tell: the search's own time-out gives this device a bot instead.
    if (!remoteDuel || peerRejected || !remoteDuel->Opponent)
        return;
    // std::exchange returns the old value: the first call sees false, sets the flag, warns and
    // leaves, and a later call skips that block. The flag is up before Leave, so a call from
    // within it does not leave again. The forfeit sub-control below is told on each call that gets
    // this far.
    if (!std::exchange(linkLost, true)) {
        Engine::Log::Warning("Lost the link to the server in a duel");
        remoteDuel->Leave();
    }
    if (auto* forfeit = GetSubControl<RemoteForfeitSubControl>())
        forfeit->LinkLost();
}

// Maps a session record to a side of this board: the local record to the human's player, any other
// to the pseudo-controlled one. Null before a duel exists, so a caller has to check the result.
Engine::Ref<Controller> RemoteDuelControl::GetController(const DuelPlayer& duelPlayer) const {
    if (!duel || !remoteDuel)
        return nullptr;
    const Engine::Ref<Player> player = remoteDuel->IsLocal(duelPlayer) ? duel->board->GetPlayerControlledPlayer()
                                                                       : duel->board->GetPseudoControlledPlayer();
    return player ? player->controller : nullptr;
}
