/*
 * A search for an opponent starts a timer here, and if the search is still running when the timer
 * fires, it is aborted and the session's remote duel is filled with a generated bot and started.
 * News of searches, connections and failed syncs comes through listeners. Two timer ids hold the
 * running state, one for the wait and one for the bot's answer to a rematch, and an empty id means
 * that no such timer is pending.
 */
#include "online/multiplayer/MultiplayerBotManager.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/RandomChoice.h"
#include "foundation/core/Timer.h"
#include "online/multiplayer/MultiplayerIdentity.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/ProfileGenerator.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/PlexoUtility.h"
#include "online/plexo/Plexor.h"

ULVARO_REGISTER(MultiplayerBotManager);

namespace {

// The length asked for the random part of a bot's id, which follows BotIdPrefix.
constexpr int kBotIdLength = 5;

}  // namespace

void MultiplayerBotManager::Describe(Engine::TypeBuilder<MultiplayerBotManager>& type) {
    type.Field("profileGenerator", &MultiplayerBotManager::profileGenerator)
        .Field("matchmakingTimeout", &MultiplayerBotManager::matchmakingTimeout, Engine::AboveZero{});
}

// The prefix of the id is the only mark looked at, so MatchWithBot has to set it before the
// players are handed to the duel.
bool MultiplayerBotManager::IsBot(const DuelPlayer& duelPlayer) {
    return duelPlayer.Id.starts_with(BotIdPrefix);
}

void MultiplayerBotManager::WhenStarted() {
    const auto session = MultiplayerManager::Instance();
    if (session->remoteDuelControl) {
        session->remoteDuelControl->AddGameConnectListener(this);
        session->remoteDuelControl->AddRemoteDuelInitializedListener(this);
    }
    if (session->matchmakingManager)
        session->matchmakingManager->AddFindingMatchUpdatedListener(this);
}

void MultiplayerBotManager::WhenDestroyed() {
    StopMatchmakeWaiting();
    AbortRematch();
}

void MultiplayerBotManager::OnFindingMatchUpdated(bool isFindingMatch) {
    if (isFindingMatch) {
        // A new search leaves the last game behind, and its rematch with it.
        AbortRematch();
        // A search reported twice starts its wait anew, so that one timeout at most is pending.
        Core::Timer::Abort(timeoutId);
        timeoutId = Core::Timer::Run(Engine::TiedTo(*this, [this] { MatchmakingWaitTimeout(); }), matchmakingTimeout);
    } else {
        StopMatchmakeWaiting();
    }
}

void MultiplayerBotManager::StopMatchmakeWaiting() {
    if (!timeoutId.empty())
        Core::Timer::Abort(timeoutId);
    timeoutId.clear();
}

void MultiplayerBotManager::MatchmakingWaitTimeout() {
    // The timer has fired and its id is spent. The search is then asked for again, since a bot may
    // only step in while it still runs.
    timeoutId.clear();
    const auto session = MultiplayerManager::Instance();
    if (session->matchmakingManager && session->matchmakingManager->IsFindingMatch())
        MatchWithBot();
}

// Without a remote duel or a profile generator this returns before the search is aborted, so the
// search is left as it was.
void MultiplayerBotManager::MatchWithBot() {
    const auto session = MultiplayerManager::Instance();
    RemoteDuel* remoteDuel = session->remoteDuel.get();
    if (remoteDuel == nullptr || !profileGenerator)
        return;
    Plexor::AbortFind();
    // The search may have made a room already; the bot game runs without it, so that a rematch is the bot's to answer.
    remoteDuel->DetachSession();
    const auto bot = profileGenerator->GenerateDuelPlayer();
    remoteDuel->SetId(PlexoUtility::GenerateGameId());
    PlexoUtility::SetId(*bot, std::string(BotIdPrefix) + Core::RandomString(kBotIdLength));
    auto self = std::make_shared<MatchDuelPlayer>();
    // With an identity of another type the player's entry stays a default one, and the duel starts
    // all the same.
    if (auto* identity = dynamic_cast<MultiplayerIdentity*>(session->GetIdentity()))
        *self = identity->GetMatchIdentity();
    Engine::Log::Info("Matched with the bot " + bot->username);
    PlexoUtility::SetPlayers<MatchDuelPlayer>(*remoteDuel, {bot, self});
    PlexoUtility::StartRemoteGame(*remoteDuel);
}

void MultiplayerBotManager::OnGameConnected(const std::shared_ptr<MatchDuelPlayer>& opponent) {
    const auto session = MultiplayerManager::Instance();
    if (session->remoteDuel)
        session->remoteDuel->AddSyncFailedListener(this);
    // Set on each connection and not only for a bot, so that a game against a person turns it on
    // again after a bot game. A null opponent counts as a person.
    if (session->remoteDuelControl)
        session->remoteDuelControl->notifySubcontrolsOnGame = !(opponent && IsBot(*opponent));
}

void MultiplayerBotManager::OnSyncFailed(const std::string& /*syncId*/) {
    // One rematch at a time: more taps while the bot is answering change nothing.
    if (IsRematchPending())
        return;
    rematchId = Core::Timer::Run(
        Engine::TiedTo(*this,
                       [this] {
                           // Cleared before the rematch is made, so that it no longer counts as
                           // pending and a later failed sync can schedule another. The control is
                           // looked up now because it may have changed during the delay.
                           rematchId.clear();
                           const auto control = MultiplayerManager::Instance()->remoteDuelControl;
                           if (auto* rematch =
                                   control ? control->GetSubControl<RemoteRematchRequestSubControl>() : nullptr)
                               rematch->Rematch();
                       }),
        kRematchDelay);
}

// A timer left running would ask for a rematch in a duel that is already over, so a new search,
// the end of the remote duel and the destruction of this component all come here.
void MultiplayerBotManager::AbortRematch() {
    if (!rematchId.empty())
        Core::Timer::Abort(rematchId);
    rematchId.clear();
}
