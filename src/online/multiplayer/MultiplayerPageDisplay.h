#pragma once

#include <string>

#include "economy/badges/Discoverers.h"
#include "engine/scene/Component.h"
#include "online/multiplayer/MultiplayerManager.h"
#include "ui/framework/ToggleButtonAnimatable.h"

/// The online page: one page for each state of the online session, turned to as the state changes.
class MultiplayerPageDisplay : public Engine::Component, public MultiplayerManager::MultiplayerStateListener {
public:
    static void Describe(Engine::TypeBuilder<MultiplayerPageDisplay>& type);

    void OnTapUpdateGame();
    Engine::Ref<Tamsel::Page> GetStatePage(MultiplayerManager::MultiplayerStatus status) const;
    void OnMultiplayerState(MultiplayerManager::MultiplayerStatus status) override;

    std::string playStoreUpdateUrl;
    /// Not used.
    std::string appStoreUpdateUrl;
    Engine::Ref<Tamsel::Page> connecting;
    Engine::Ref<Tamsel::Page> connected;
    Engine::Ref<Tamsel::Page> outdatedClient;
    Engine::Ref<Tamsel::Page> noConnection;
    Engine::Ref<Engine::Node> noAvailability;
    Engine::Ref<Engine::Node> noReachability;

private:
    void WhenStarted() override;
    void WhenEnabled() override;
    void GoToStatePage(MultiplayerManager::MultiplayerStatus status);

    bool instantGoToOnEnable = false;
};

/// Lights the online tab's badge from the level at which online play is introduced until the tab is first opened.
class OnlineDiscoverer : public Discoverer, public Tamsel::ToggleButtonAnimatable::ToggleButtonListener {
public:
    static void Describe(Engine::TypeBuilder<OnlineDiscoverer>& type);

    bool HasUndiscovered() const override;
    void OnToggleButton(bool isChanged) override;

private:
    void WhenCreated() override;
};

/// Marks the scene of an online duel. It does nothing of its own.
class OnlineDuel : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<OnlineDuel>& type);
};
