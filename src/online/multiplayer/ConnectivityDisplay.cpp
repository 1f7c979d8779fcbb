/*
 * Turns the connection manager's events into three pieces of UI. The first shows a picture of the
 * latest change for a short time, the second covers a set of pages while the connection is lost,
 * and the third opens a popup when an attempt to go online fails. Each registers itself with the
 * manager; the first two drive a popup book found on their own node and do without it if there is
 * none.
 */
#include "online/multiplayer/ConnectivityDisplay.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(ConnectivityDisplay);
ULVARO_REGISTER(ReconnectingDisplay);
ULVARO_REGISTER(UnableToConnectPopUpDisplay);

void ConnectivityDisplay::Describe(Engine::TypeBuilder<ConnectivityDisplay>& type) {
    type.Field("timeToShow", &ConnectivityDisplay::timeToShow)
        .Field("noData", &ConnectivityDisplay::noData)
        .Field("data", &ConnectivityDisplay::data)
        .Field("noWifi", &ConnectivityDisplay::noWifi)
        .Field("wifi", &ConnectivityDisplay::wifi)
        .Field("noNetwork", &ConnectivityDisplay::noNetwork)
        .Field("network", &ConnectivityDisplay::network)
        .Field("connectionStateIcon", &ConnectivityDisplay::connectionStateIcon);
}

void ConnectivityDisplay::WhenCreated() {
    popupBook = GetNode().Find<Tamsel::PopupBook>();
}

void ConnectivityDisplay::WhenStarted() {
    if (const auto connection = ConnectionManager::Instance())
        connection->AddConnectionStateListener(this);
}

void ConnectivityDisplay::EachFixedStep() {
    // Held at 0, so the exact comparison below is reliable. The time runs in fixed steps.
    countdownToHide = std::max(countdownToHide - Engine::Time::kFixedStep, 0.0f);
    if (countdownToHide == 0 && popupBook && popupBook->IsShowingPopup())
        popupBook->Hide();
}

void ConnectivityDisplay::Show(const Engine::Ref<Engine::Sprite>& picture) {
    if (connectionStateIcon)
        connectionStateIcon->sprite = picture;
    // Restarted even while the icon is up, so a second change swaps the picture and gets the full
    // time. A change 1.5 seconds into a 2-second display keeps the icon up until 3.5.
    countdownToHide = timeToShow;
    if (popupBook && !popupBook->IsShowingPopup())
        popupBook->Popup();
}

// The new state decides first, and the previous one only when the network is gone. Going from 2 to
// 1 shows `data`, from 2 to 0 shows `noWifi`, and from 1 to 0 shows `noData`.
void ConnectivityDisplay::OnReachabilityChanged(int state, int previousState) {
    if (state == 2) {
        Show(wifi);
    } else if (state == 1) {
        Show(data);
    } else if (previousState == 2) {
        Show(noWifi);
    } else if (previousState == 1) {
        Show(noData);
    }
}

void ConnectivityDisplay::OnAvailabilityChanged(ConnectionManager::Availability availability,
                                                ConnectionManager::Availability /*previousAvailability*/) {
    const bool available = availability == ConnectionManager::Availability::Available;
    // Recognised by the picture itself, as nothing else stores which message is up.
    const bool showingNoNetwork =
        connectionStateIcon && connectionStateIcon->sprite == noNetwork && countdownToHide > 0;
    // Good news replaces its own bad news at once, without waiting for the countdown.
    if (available && showingNoNetwork) {
        Show(network);
        return;
    }
    // Another picture keeps its time, and this change is dropped, not queued. If `wifi` came up a
    // second ago with 2 seconds to show, a lost service goes untold here.
    if (countdownToHide > 0)
        return;
    const auto connection = ConnectionManager::Instance();
    if (available) {
        // With no network at all, the missing service is not worth a second message:
        // OnReachabilityChanged tells of the lost network.
        Show(network);
    } else if (connection && connection->Reachable()) {
        Show(noNetwork);
    }
}

void ReconnectingDisplay::Describe(Engine::TypeBuilder<ReconnectingDisplay>& type) {
    type.Field("pages", &ReconnectingDisplay::pages);
}

void ReconnectingDisplay::WhenCreated() {
    popupBook = GetNode().Find<Tamsel::PopupBook>();
}

void ReconnectingDisplay::WhenStarted() {
    if (const auto connection = ConnectionManager::Instance())
        connection->AddConnectionStateListener(this);
    // The manager sends nothing when a page closes, so the pages themselves must report it.
    for (const auto& page : pages) {
        if (page)
            page->AddPageEndListener(this);
    }
}

// Empty entries in `pages` are skipped. `except` leaves out a page that is about to go but may
// still be active in the scene.
bool ReconnectingDisplay::AnyPageActive(const Tamsel::Page* except) const {
    return std::ranges::any_of(pages, [except](const Engine::Ref<Tamsel::Page>& page) {
        return page && page.Get() != except && page->GetNode().IsActiveInScene();
    });
}

void ReconnectingDisplay::OnReachabilityChanged(int state, int /*previousState*/) {
    if (!popupBook)
        return;
    // The cover opens only over one of the listed pages; elsewhere the game goes on without it.
    if (state != 0 || !AnyPageActive()) {
        popupBook->Hide();
    } else {
        popupBook->Popup();
    }
}

void ReconnectingDisplay::OnAvailabilityChanged(ConnectionManager::Availability availability,
                                                ConnectionManager::Availability /*previousAvailability*/) {
    if (!popupBook)
        return;
    if (availability == ConnectionManager::Availability::Available || !AnyPageActive()) {
        popupBook->Hide();
    } else {
        popupBook->Popup();
    }
}

// The cover goes when the last active page starts to end. Without the exception for `page`, that
// page could count as active and hold the cover up.
void ReconnectingDisplay::OnPageEndStart(Tamsel::Page& page) {
    if (popupBook && !AnyPageActive(&page))
        popupBook->Hide();
}

void UnableToConnectPopUpDisplay::Describe(Engine::TypeBuilder<UnableToConnectPopUpDisplay>& type) {
    type.Base<PopupDisplay>().Method("OnTapClose", &UnableToConnectPopUpDisplay::OnTapClose);
}

// A missing manager is no error here, as WhenStarted tries again.
void UnableToConnectPopUpDisplay::WhenCreated() {
    if (const auto connection = ConnectionManager::Instance())
        connection->AddUnableToConnectListener(this);
}

void UnableToConnectPopUpDisplay::WhenStarted() {
    // Where the popups were made before the managers, the manager is found now.
    WhenCreated();
}
