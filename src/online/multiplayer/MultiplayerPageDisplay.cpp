/*
 * Shows the page that fits the online session's status, both when the status changes and when the
 * display is enabled. Both ways meet in GoToStatePage, which also switches the two network notes
 * and decides between an animated turn and an instant change. Apart from that, the discoverer for
 * the online tab compares the player's challenger level with the session's introduction level, and
 * a flag on the player's profile remembers that the tab was opened.
 */
#include "online/multiplayer/MultiplayerPageDisplay.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/services/Browser.h"
#include "game/campaign/ChallengeManager.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(MultiplayerPageDisplay);
ULVARO_REGISTER(OnlineDiscoverer);
ULVARO_REGISTER(OnlineDuel);

namespace {

// Used for the log only. The return after the switch is reached only by a value outside the four
// named ones.
const char* NameOf(MultiplayerManager::MultiplayerStatus status) {
    switch (status) {
        case MultiplayerManager::MultiplayerStatus::Connecting: return "Connecting";
        case MultiplayerManager::MultiplayerStatus::Connected: return "Connected";
        case MultiplayerManager::MultiplayerStatus::ConnectFailed: return "ConnectFailed";
        case MultiplayerManager::MultiplayerStatus::ClientOutdated: return "ClientOutdated";
    }
    return "";
}

}  // namespace

void MultiplayerPageDisplay::Describe(Engine::TypeBuilder<MultiplayerPageDisplay>& type) {
    type.Field("playStoreUpdateUrl", &MultiplayerPageDisplay::playStoreUpdateUrl)
        .Field("appStoreUpdateUrl", &MultiplayerPageDisplay::appStoreUpdateUrl)
        .Field("connecting", &MultiplayerPageDisplay::connecting)
        .Field("connected", &MultiplayerPageDisplay::connected)
        .Field("outdatedClient", &MultiplayerPageDisplay::outdatedClient)
        .Field("noConnection", &MultiplayerPageDisplay::noConnection)
        .Field("noAvailability", &MultiplayerPageDisplay::noAvailability)
        .Field("noReachability", &MultiplayerPageDisplay::noReachability)
        .Method("OnTapUpdateGame", &MultiplayerPageDisplay::OnTapUpdateGame);
}

// The present status is not asked for here; WhenEnabled shows it.
void MultiplayerPageDisplay::WhenStarted() {
    if (const auto session = MultiplayerManager::Instance())
        session->AddMultiplayerStateListener(this);
}

void MultiplayerPageDisplay::WhenEnabled() {
    const auto session = MultiplayerManager::Instance();
    // Raised for this one call, so the right page is there at once when the display opens, and
    // lowered again so that later changes can turn to theirs. Without a session the no-connection
    // page is shown.
    instantGoToOnEnable = true;
    GoToStatePage(session ? session->Status() : MultiplayerManager::MultiplayerStatus::ConnectFailed);
    instantGoToOnEnable = false;
}

void MultiplayerPageDisplay::OnMultiplayerState(MultiplayerManager::MultiplayerStatus status) {
    GoToStatePage(status);
}

Engine::Ref<Tamsel::Page> MultiplayerPageDisplay::GetStatePage(MultiplayerManager::MultiplayerStatus status) const {
    switch (status) {
        case MultiplayerManager::MultiplayerStatus::Connected: return connected;
        case MultiplayerManager::MultiplayerStatus::ConnectFailed: return noConnection;
        case MultiplayerManager::MultiplayerStatus::ClientOutdated: return outdatedClient;
        // Covers Connecting and any value without a case of its own.
        default: return connecting;
    }
}

void MultiplayerPageDisplay::GoToStatePage(MultiplayerManager::MultiplayerStatus status) {
    const auto connection = ConnectionManager::Instance();
    const bool reachable = connection && connection->Reachable();
    // One note is on while the other is off, whatever the status: noReachability without a
    // reachable network or a connection manager, noAvailability otherwise. They are set before the
    // page is looked up, so a missing page does not leave them stale.
    if (noReachability)
        noReachability->SetActive(!reachable);
    if (noAvailability)
        noAvailability->SetActive(reachable);
    const Engine::Ref<Tamsel::Page> page = GetStatePage(status);
    if (!page)
        return;
    const bool active = GetNode().IsActiveInScene();
    const bool inTransition = page->IsBookInTransition();
    Engine::Log::Info(Engine::Format("Go to state page {} for {}", page->GetNode().Name(), NameOf(status)));
    Engine::Log::Info(Engine::Format("Active: {}, Book: {}, In Transition: {}", active,
                                     page->GetBook().GetNode().Name(), inTransition));
    // The animated turn needs an active node and a book at rest. If the session becomes Connected
    // while the book is still turning to the connecting page, the connected page is set at once
    // instead of starting a second turn.
    if (!active || inTransition || instantGoToOnEnable) {
        Engine::Log::Info("Set state page");
        page->Set();
    } else {
        Engine::Log::Info("Go to state page");
        page->GoTo();
    }
}

void MultiplayerPageDisplay::OnTapUpdateGame() {
    if (auto* browser = Engine::Provided<Engine::Browser>())
        browser->Open(playStoreUpdateUrl);
}

void OnlineDiscoverer::Describe(Engine::TypeBuilder<OnlineDiscoverer>& type) {
    type.Base<Discoverer>();
}

void OnlineDiscoverer::WhenCreated() {
    if (const auto tab = GetNode().Find<Tamsel::ToggleButtonAnimatable>())
        tab->AddToggleButtonListener(this);
}

// The managers are checked first because the lines below read from all three. With an introduction
// level of 5, a player at level 4 has nothing to discover; at 5 the answer is true until the flag
// is set.
bool OnlineDiscoverer::HasUndiscovered() const {
    const auto session = MultiplayerManager::Instance();
    const auto challenges = ChallengeManager::Instance();
    if (!session || !challenges || !CharacterManager::Instance())
        return false;
    return challenges->CurrentChallengerLevel() >= session->multiplayerIntroductionLevel &&
           !CharacterManager::Player().multiplayerIntroduced;
}

void OnlineDiscoverer::OnToggleButton(bool isChanged) {
    // Opening the tab below the introduction level does not set the flag, so the badge can still
    // light once the level is reached.
    if (!isChanged || !HasUndiscovered())
        return;
    // Set before the refresh, so that HasUndiscovered already answers false when the badge is
    // worked out again.
    CharacterManager::Player().multiplayerIntroduced = true;
    Refresher()();
}

// There are no fields to register; the cast only keeps the unused parameter from raising a
// warning.
void OnlineDuel::Describe(Engine::TypeBuilder<OnlineDuel>& type) {
    (void)type;
}
