/*
 * Declares the three displays that react to the connection manager: a brief icon, a cover over
 * chosen pages and a popup. The first two implement ConnectionStateListener and react to changes,
 * while the popup implements UnableToConnectListener and reacts to a failed ConfirmConnected.
 */
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "online/multiplayer/ConnectionManager.h"
#include "ui/framework/Page.h"
#include "ui/shell/PopupDisplay.h"

namespace Engine {
class Image;
class Sprite;
}  // namespace Engine

namespace Tamsel {
class PopupBook;
}

/// A small icon that tells, for a moment, of every change of the network and of the service.
class ConnectivityDisplay : public Engine::Component, public ConnectionManager::ConnectionStateListener {
public:
    static void Describe(Engine::TypeBuilder<ConnectivityDisplay>& type);

    void OnReachabilityChanged(int state, int previousState) override;
    void OnAvailabilityChanged(ConnectionManager::Availability availability,
                               ConnectionManager::Availability previousAvailability) override;

    // Seconds that a picture stays up, counted anew for each picture.
    float timeToShow = 2;
    Engine::Ref<Engine::Sprite> noData;
    Engine::Ref<Engine::Sprite> data;
    Engine::Ref<Engine::Sprite> noWifi;
    Engine::Ref<Engine::Sprite> wifi;
    // Shown when the service is lost while a network is still there. It must differ from the other
    // pictures, since OnAvailabilityChanged compares the icon with it to learn what is showing.
    Engine::Ref<Engine::Sprite> noNetwork;
    Engine::Ref<Engine::Sprite> network;
    Engine::Ref<Engine::Image> connectionStateIcon;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void EachFixedStep() override;
    void Show(const Engine::Ref<Engine::Sprite>& picture);

    Engine::Ref<Tamsel::PopupBook> popupBook;
    // Seconds left for the current picture, never below 0. Above 0 it also holds back most
    // availability messages.
    float countdownToHide = 0;
};

/// Over the online pages while the network or the service is gone.
class ReconnectingDisplay : public Engine::Component,
                            public ConnectionManager::ConnectionStateListener,
                            public Tamsel::Page::PageEndListener {
public:
    static void Describe(Engine::TypeBuilder<ReconnectingDisplay>& type);

    void OnReachabilityChanged(int state, int previousState) override;
    void OnAvailabilityChanged(ConnectionManager::Availability availability,
                               ConnectionManager::Availability previousAvailability) override;
    void OnPageEndStart(Tamsel::Page& page) override;
    // Nothing is left to do here: the cover was already dealt with when the page started to end.
    void OnPageEndFinish(Tamsel::Page& /*page*/) override {}

    // The pages that need a connection. WhenStarted registers with them once, so a page added
    // later would not report its end.
    std::vector<Engine::Ref<Tamsel::Page>> pages;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    // Whether one of `pages` other than `except` is active in the scene.
    bool AnyPageActive(const Tamsel::Page* except = nullptr) const;

    Engine::Ref<Tamsel::PopupBook> popupBook;
};

/// Says that the game could not go online when something needed it to.
class UnableToConnectPopUpDisplay : public PopupDisplay, public ConnectionManager::UnableToConnectListener {
public:
    static void Describe(Engine::TypeBuilder<UnableToConnectPopUpDisplay>& type);

    void OnUnableToConnect() override { Display(); }
    void OnTapClose() { Close(); }

private:
    void WhenCreated() override;
    // Repeats the registration for the case that no manager existed at creation.
    void WhenStarted() override;
};
