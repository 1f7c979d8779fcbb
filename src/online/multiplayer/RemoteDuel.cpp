#include "online/multiplayer/RemoteDuel.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "game/ai/AIController.h"
#include "game/engine/board/Board.h"
#include "game/engine/board/Player.h"
#include "game/engine/modes/Duel.h"
#include "game/engine/turns/TurnBoardManager.h"
#include "game/match/results/GameOverDisplay.h"
#include "online/analytics/AnalyticsV2.h"
#include "online/multiplayer/MatchmakingManager.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/MultiplayerOpponentProfile.h"
#include "online/plexo/Plexor.h"
#include "profile/avatars/AvatarManager.h"

bool RemoteDuel::IsOpponentPresent() const {
    return Opponent && std::ranges::find(Players(), Opponent) != Players().end();
}

bool RemoteDuel::IsLocal(const DuelPlayer& player) {
    const auto* match = dynamic_cast<const MatchDuelPlayer*>(&player);
    return match != nullptr && match->peerId == Plexor::Auth().UID();
}

void RemoteDuel::SetOpponent() {
    const auto found = std::ranges::find_if(Players(), [](const Player& player) { return !IsLocal(*player); });
    Opponent = found == Players().end() ? nullptr : *found;
}

void RemoteDuel::OnFindGameTimeOut() {
    Engine::Log::Info("Time out called");
    if (control)
        control->MatchFindTimeOut();
}

void RemoteDuel::OnPlayerDisconnected(const Player& player) {
    Engine::Log::Info("Player " + (player ? player->username : std::string()) + " disconnected");
}

void RemoteDuel::OnGameInitialized() {
    SetOpponent();
    if (control)
        control->PrepareMatch();
}

bool RemoteDuelSubControl::IsSingular() const {
    const RemoteDuel* duel = control ? control->CurrentRemoteDuel() : nullptr;
    return duel != nullptr && duel->IsSingular();
}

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
    // The sub-controls that keep the two boards in step join this list, in the order that every fan-out follows.
}

void RemoteDuelControl::ConnectToRemoteDuel(RemoteDuel& value) {
    remoteDuel = &value;
    value.control = this;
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

void RemoteDuelControl::BeginGame() {
    GameModeManager& modes = *GameModeManager::Instance();
    if (modes.IsInGame() || !remoteDuel)
        return;
    duel = modes.GetGameMode<Duel>();
    if (notifySubcontrolsOnGame) {
        // The controller that plays the moves that the other device sends takes this place.
        duel->SetOpponent<PseudoController>(opponentProfile);
    } else {
        duel->SetOpponent<PseudoRemoteAIController>(opponentProfile);
    }
    modes.LaunchGameMode<Duel>(MultiplayerManager::Instance()->tags);
}

void RemoteDuelControl::OnGameModeStart(GameMode& gameMode) {
    duel = Engine::Ref<Duel>(dynamic_cast<Duel*>(&gameMode));
    if (!duel || !remoteDuel)
        return;
    const auto& singular = remoteDuel->Singular();
    Engine::Log::Info("Setting " + (singular ? singular->username : std::string()) + " as the initial player");
    if (singular) {
        if (const auto controller = GetController(*singular))
            duel->board->turnManager->firstPlayer = controller->player;
    }
    if (notifySubcontrolsOnGame) {
        for (const auto& sub : subControls)
            sub->OnGameStart();
    }
    const auto session = MultiplayerManager::Instance();
    const float waited =
        session && session->matchmakingManager ? session->matchmakingManager->LastMatchmakingWaitTime() : 0.0f;
    AnalyticsV2::MultiplayerAnalytics::RegisterMatchStarted(*duel, waited);
    duel->StartTurns();
}

void RemoteDuelControl::OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) {
    gameMode.board->turnManager->firstPlayer = gameMode.board->GetPlayerControlledPlayer();
    if (notifySubcontrolsOnGame) {
        for (const auto& sub : subControls)
            sub->OnGameEnd(gameResults);
    }
    if (remoteDuel)
        AnalyticsV2::MultiplayerAnalytics::RegisterMatchCompleted(gameResults, *remoteDuel);
}

void RemoteDuelControl::OnTerminateRemoteDuel() {
    for (const auto& sub : subControls)
        sub->OnTerminateRemoteDuel();
    RemoteDuelInitializedListeners.Trigger(&RemoteDuelInitializedListener::OnRemoteDuelTerminated);
}

void RemoteDuelControl::RequestRematch() {
    if (!remoteDuel)
        return;
    remoteDuel->Sync(std::string(kRematchSync));
    if (remoteDuel->Opponent)
        AnalyticsV2::MultiplayerAnalytics::RegisterRematchRequested(*remoteDuel->Opponent);
}

void RemoteDuelControl::Rematch() {
    if (!remoteDuel || !duel || GameModeManager::Instance()->IsInGame())
        return;
    if (const auto avatars = AvatarManager::Instance(); avatars && opponentProfile)
        avatars->TransitionToOpponent(*opponentProfile);
    if (const auto screen = duel->gameOverDisplay.As<GameOverDisplay>())
        screen->Rematch();
    if (remoteDuel->Singular())
        remoteDuel->PassOnSingular();
}

Engine::Ref<Controller> RemoteDuelControl::GetController(const DuelPlayer& duelPlayer) const {
    if (!duel)
        return nullptr;
    const Engine::Ref<Player> player = RemoteDuel::IsLocal(duelPlayer) ? duel->board->GetPlayerControlledPlayer()
                                                                       : duel->board->GetPseudoControlledPlayer();
    return player ? player->controller : nullptr;
}
