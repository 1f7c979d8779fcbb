/*
 * Shows the messages of a remote duel that concern the other player or the link. One display
 * announces a forfeit, a disconnect or a lost link and hides itself after a set time. The other
 * listens to the current duel from its start to its end, opens a waiting popup when a sync is
 * late, and closes it when the sync or an action of a player arrives.
 */
#include "online/multiplayer/DuelForfeitDisplay.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/localization/Combiner.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/Duel.h"
#include "online/multiplayer/ConnectivityDisplay.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "online/multiplayer/OnlineMenuDisplay.h"
#include "online/multiplayer/RemoteDuel.h"
#include "online/plexo/PlexoManager.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(DuelForfeitDisplay);
ULVARO_REGISTER(WaitingForOpponentDisplay);

namespace {

/// The opponent's name as a label may show it: clipped, and with no markup of its own.
std::string OpponentName() {
    const auto session = MultiplayerManager::Instance();
    const RemoteDuel* duel = session ? session->remoteDuel.get() : nullptr;
    // Empty when there is no session, duel or opponent, so an announcement can still be shown,
    // only without a name.
    return duel && duel->Opponent ? DuelPlayerDisplay::PlainName(duel->Opponent->username) : std::string();
}

}  // namespace

void DuelForfeitDisplay::Describe(Engine::TypeBuilder<DuelForfeitDisplay>& type) {
    type.Field("forfeit", &DuelForfeitDisplay::forfeit, Redadaz::TranslateField{})
        .Field("inactivityForfeit", &DuelForfeitDisplay::inactivityForfeit, Redadaz::TranslateField{})
        .Field("disconnect", &DuelForfeitDisplay::disconnect, Redadaz::TranslateField{})
        .Field("linkLost", &DuelForfeitDisplay::linkLost, Redadaz::TranslateField{})
        .Field("forfeitText", &DuelForfeitDisplay::forfeitText)
        .Method("AnnounceForfeit", &DuelForfeitDisplay::AnnounceForfeit)
        .Method("AnnounceDisconnect", &DuelForfeitDisplay::AnnounceDisconnect)
        .Method("AnnounceLinkLost", &DuelForfeitDisplay::AnnounceLinkLost);
}

void DuelForfeitDisplay::WhenCreated() {
    popupBook = GetNode().Find<Tamsel::PopupBook>();
}

void DuelForfeitDisplay::WhenStarted() {
    const auto session = MultiplayerManager::Instance();
    // The sub-control is looked up once, at the start. Without a session or a duel control, this
    // display is not registered as an announcer.
    if (auto* forfeits = session && session->remoteDuelControl
                             ? session->remoteDuelControl->GetSubControl<RemoteForfeitSubControl>()
                             : nullptr)
        forfeits->AddAnnouncer(this);
}

void DuelForfeitDisplay::AnnounceForfeit() {
    Announce(Redadaz::Combiner::Combine(forfeit, OpponentName()));
}

void DuelForfeitDisplay::AnnounceDisconnect() {
    Announce(Redadaz::Combiner::Combine(disconnect, OpponentName()));
}

void DuelForfeitDisplay::AnnounceLinkLost() {
    // This text names nobody, so it needs no combining.
    Announce(linkLost);
}

void DuelForfeitDisplay::AnnounceInActivityForfeit() {
    Announce(inactivityForfeit);
}

void DuelForfeitDisplay::Announce(const std::string& text) {
    // The text is set before the popup opens, so an old message does not appear first.
    if (forfeitText)
        forfeitText->SetText(text);
    if (!popupBook)
        return;
    popupBook->Popup();
    // A later announcement has its own three seconds.
    hiding.Stop();
    // The earlier timer has to be stopped first: with announcements at 0 and 2 seconds, it would
    // hide the second one at 3 instead of 5. The callback can use `popupBook` unchecked because of
    // the return above.
    hiding = RunAfter(kShowTime, [this] { popupBook->Hide(); });
}

void WaitingForOpponentDisplay::Describe(Engine::TypeBuilder<WaitingForOpponentDisplay>& type) {
    type.Method("IsShowing", &WaitingForOpponentDisplay::IsShowing);
}

void WaitingForOpponentDisplay::WhenCreated() {
    popupBook = GetNode().Find<Tamsel::PopupBook>();
    reconnectingDisplay = Engine::FindInScene<ReconnectingDisplay>(Engine::Include::Inactive);
}

void WaitingForOpponentDisplay::WhenStarted() {
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, GameTag::Multiplayer);
}

// The duel is shared and may outlive this component, so it must not keep a pointer to it.
void WaitingForOpponentDisplay::WhenDestroyed() {
    StopListening();
}

bool WaitingForOpponentDisplay::IsShowing() const {
    return popupBook && popupBook->IsShowingPopup();
}

void WaitingForOpponentDisplay::OnGameModeStart(GameMode& /*gameMode*/) {
    // Lets go of an earlier duel whose end was not heard, before `listened` is overwritten.
    StopListening();
    const auto session = MultiplayerManager::Instance();
    if (!session || !session->remoteDuel)
        return;
    // Remembered apart from the session, whose `remoteDuel` may be another one by the time of
    // StopListening; the listeners must come off the duel they were added to. It is held weakly,
    // so this display does not keep a finished duel alive.
    listened = session->remoteDuel;
    session->remoteDuel->AddSyncListener(this);
    session->remoteDuel->AddActionPerformedListener(this);
}

void WaitingForOpponentDisplay::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) {
    StopListening();
    if (popupBook)
        popupBook->Hide();
}

// May be called at any time, also twice: with no duel left to lock, only the timer and the list
// are cleared.
void WaitingForOpponentDisplay::StopListening() {
    // A timer left running could open the popup after the duel has ended.
    reshowing.Stop();
    syncsDue.clear();
    if (const auto duel = listened.lock()) {
        duel->RemoveSyncListener(this);
        duel->RemoveActionPerformedListener(this);
    }
    listened.reset();
}

void WaitingForOpponentDisplay::OnSyncLate(const std::string& syncId) {
    // A sync reported late more than once is listed once.
    if (std::ranges::find(syncsDue, syncId) == syncsDue.end())
        syncsDue.push_back(syncId);
    Engine::Log::Info("### Show waiting for opponent");
    if (popupBook)
        popupBook->Popup();
}

void WaitingForOpponentDisplay::OnSync(const std::string& syncId) {
    // Taken off the list so that a pending timer does not open the popup for a sync that has been
    // met.
    std::erase(syncsDue, syncId);
    Engine::Log::Info("### Hide waiting for opponent");
    if (popupBook)
        popupBook->Hide();
}

// Only forgets the sync: the popup stays as it is, and the timer no longer counts this one.
void WaitingForOpponentDisplay::OnSyncExpired(const std::string& syncId) {
    std::erase(syncsDue, syncId);
}

void WaitingForOpponentDisplay::OnActionPerformed(const std::shared_ptr<ActionInfo>& /*action*/,
                                                  const RemoteGame<MatchDuelPlayer>::Player& /*provider*/) {
    // The other device is alive; a barrier that is still open by the warning time shows again.
    if (popupBook)
        popupBook->Hide();
    syncsDue.clear();
    // Each action starts the wait anew. With a wait of 1 second, actions at 0 and 0.5 lead to a
    // single check at 1.5.
    reshowing.Stop();
    const auto plexo = PlexoManager::Instance();
    // Without the manager the wait is 1 second.
    const auto wait = static_cast<float>(plexo ? plexo->syncWarningTimeout : 1);
    // The list is read when the timer fires, not now, so syncs met or expired during the wait no
    // longer count.
    reshowing = RunAfter(wait, [this] {
        if (!syncsDue.empty() && popupBook)
            popupBook->Popup();
    });
}
