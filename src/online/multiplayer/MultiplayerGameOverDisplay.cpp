#include "online/multiplayer/MultiplayerGameOverDisplay.h"

#include "economy/prizes/PrizeDisplayManager.h"
#include "economy/stars/RankDisplay.h"
#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/audio/NoiseSet.h"
#include "game/engine/board/TableTop.h"
#include "game/match/hud/VictoryTextDisplay.h"
#include "game/match/results/DefeatDisplay.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/OnlineMenuDisplay.h"
#include "online/multiplayer/RemoteDuel.h"
#include "profile/avatars/AvatarManager.h"
#include "profile/avatars/PlayerAvatar.h"
#include "profile/avatars/PlayerAvatarSet.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"

namespace {

constexpr float kResultsDelay = 0.5f;
constexpr std::string_view kVictorExpression = "Victor";

}  // namespace

ULVARO_REGISTER(MultiplayerGameOverDisplay);

void MultiplayerGameOverDisplay::Describe(Engine::TypeBuilder<MultiplayerGameOverDisplay>& type) {
    type.Base<GameOverDisplay>()
        .Field("online", &MultiplayerGameOverDisplay::online)
        .Field("victorNameTexts", &MultiplayerGameOverDisplay::victorNameTexts)
        .Field("rematchLoaders", &MultiplayerGameOverDisplay::rematchLoaders)
        .Method("OnTapRematch", &MultiplayerGameOverDisplay::OnTapRematch)
        .Method("OnTapLeave", &MultiplayerGameOverDisplay::OnTapLeave);
}

void MultiplayerGameOverDisplay::OnGameModeStart(GameMode& mode) {
    GameOverDisplay::OnGameModeStart(mode);
    rematchRequested = false;
    ShowRematchWaiting(false);
    if (victoryTextDisplay)
        victoryTextDisplay->Clear();
    if (prizeDisplayManager)
        prizeDisplayManager->Clear();
}

void MultiplayerGameOverDisplay::ShowResults(const GameResults& results) {
    BeginSequence(results);
    RunAfter(kResultsDelay, Engine::TiedTo(Sequence(), [this] { DecideVictory(); }));
}

void MultiplayerGameOverDisplay::DecideVictory() {
    if (gameResults.IsWinner(CharacterManager::Player())) {
        Victory();
    } else {
        Loss();
    }
}

void MultiplayerGameOverDisplay::ShowVictorName(const std::string& name) const {
    for (const auto& text : victorNameTexts) {
        if (text)
            text->SetText(DuelPlayerDisplay::ClipName(name));
    }
}

void MultiplayerGameOverDisplay::Victory() {
    const auto self = DuelPlayer::Self();
    ShowVictorName(self ? self->username : std::string());
    AvatarManager::Instance()->TransitionToPlayerVictor();
    gameMode->tableTop->Hide().Then(Sequence(), [this] {
        book->GoToPageAndWait(*victory).Then(Sequence(), [this] {
            AvatarManager::Instance()->Stage().PlayerSlot().PlayExpression(kVictorExpression);
            Engine::Log::Info("Average is " + std::to_string(gameResults.winner.rank));
            victoryRankDisplay->DisplayRankAnimated(static_cast<Rank>(gameResults.winner.rank))
                .Then(Sequence(), [this] {
                    victoryNoise.Play();
                    victoryTextDisplay->ShowVictory(gameResults.winner.rank);
                    TriggerDeclarationCompleteListeners(true);
                });
        });
    });
}

void MultiplayerGameOverDisplay::Loss() {
    // The winner's point rank comes from the other device, and a bot sends none.
    if (lossRankDisplay)
        lossRankDisplay->GetNode().SetActive(false);
    const auto session = MultiplayerManager::Instance();
    const RemoteDuel* remoteDuel = session->remoteDuel.get();
    ShowVictorName(remoteDuel && remoteDuel->Opponent ? remoteDuel->Opponent->username : std::string());
    AvatarManager::Instance()->TransitionToOpponentVictor();
    Brumo::NoiseSet::Stream->Pause();
    lossNoise.Play();
    gameMode->tableTop->Hide().Then(Sequence(), [this] {
        book->GoToPageAndWait(*loss).Then(Sequence(), [this] {
            AvatarManager::Instance()->Stage().OpponentSlot().PlayExpression(kVictorExpression);
            defeatDisplay->DisplayDefeat(gameResults.gameId, MultiplayerManager::Instance()->ticketManager)
                .Then(Sequence(), [this] { TriggerDeclarationCompleteListeners(false); });
        });
    });
}

void MultiplayerGameOverDisplay::OnTapRematch() {
    const auto session = MultiplayerManager::Instance();
    if (rematchRequested || !IsAwaitingChoice() || !session->remoteDuelControl)
        return;
    rematchRequested = true;
    ShowRematchWaiting(true);
    ResumeMusic();
    session->remoteDuelControl->RequestRematch();
}

void MultiplayerGameOverDisplay::ShowRematchWaiting(bool waiting) const {
    for (const auto& loader : rematchLoaders) {
        if (loader)
            loader->SetActive(waiting);
    }
}

void MultiplayerGameOverDisplay::OnTapLeave() {
    if (!IsAwaitingChoice())
        return;
    MultiplayerManager::Instance()->LeaveMatch();
    ResumeMusic();
    Dismiss().Then(*this, [this] {
        AvatarManager::Instance()->TransitionToPlayer();
        if (online)
            online->Show(true);
    });
}
