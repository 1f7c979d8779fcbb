#pragma once

#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "online/multiplayer/DuelPlayer.h"
#include "online/multiplayer/RemoteSubControls.h"
#include "online/plexo/RemoteGame.h"
#include "ui/framework/ButtonAnimatable.h"
#include "ui/widgets/BarMeter.h"

namespace Engine {
class Button;
class Label;
class Node;
}  // namespace Engine
namespace Tamsel {
class Animatable;
class PopupBook;
}  // namespace Tamsel
class GameMode;
class RemoteDuel;

/// The rematch button after an online duel: it asks for the next game, shows which side is waiting for which, runs
/// down the meter of a duel's limited rematches, and goes once the opponent has left.
class RematchButtonDisplay : public Engine::Component,
                             public Tamsel::ButtonAnimatable::StatusProvider,
                             public RemoteGame<MatchDuelPlayer>::PlayerListener,
                             public RemoteRematchRequestSubControl::RematchRequestListener {
public:
    static void Describe(Engine::TypeBuilder<RematchButtonDisplay>& type);

    /// Asks once; more taps wait for the answer, and none asks once the rematches are used up.
    void OnTapRematch();
    Tamsel::ButtonAnimatable::Status GetStatus() override;
    bool IsRematchExpired() const;
    /// Nothing calls it.
    void SetRematchWaiting();

    void OnPlayerDisconnected(const RemoteGame<MatchDuelPlayer>::Player& player) override;
    void OnRematchRequest() override;
    void OnRematchRequestGranted() override {}
    void OnRematchRequestDenied() override;

    /// The icon that shows now, or null.
    Engine::Node* ShownIcon() const;
    int MeterBars() const { return meterBars; }

    Engine::Ref<Engine::Button> rematch;
    Engine::Ref<Engine::Node> limitRematch;
    Engine::Ref<Engine::Node> disabledRematch;
    Engine::Ref<Tamsel::Animatable> noRematch;
    Engine::Ref<Engine::Node> rematchIcon;
    Engine::Ref<Engine::Node> rematchLoader;
    Engine::Ref<Engine::Node> rematchAccept;
    Engine::Ref<Engine::Node> barParent;
    /// What the note in the button's place says: the opponent went, or this device lost its link.
    Engine::Ref<Engine::Label> goneText;
    std::string opponentGone;
    std::string linkGone;

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void UpdateButton();
    void ShowIcon(const Engine::Ref<Engine::Node>& icon);
    /// The rematches are used up: the duel limits them and none remain.
    bool IsUsedUp(const GameMode& mode) const;

    BarMeter barMeter;
    std::weak_ptr<RemoteDuel> remoteDuel;
    Engine::Ref<GameMode> gameMode;
    /// From the tap until the next game.
    bool requested = false;
    int meterBars = 0;
};

/// Tells the player, over the rematch button, that the opponent wants another game, or that it turned one down.
class RematchRequestDisplay : public Engine::Component, public RemoteRematchRequestSubControl::RematchRequestListener {
public:
    static void Describe(Engine::TypeBuilder<RematchRequestDisplay>& type);

    void OnDisplayRequest();
    void OnUnDisplayRequest();
    bool IsShowing() const;

    void OnRematchRequest() override { OnDisplayRequest(); }
    void OnRematchRequestGranted() override { OnUnDisplayRequest(); }
    void OnRematchRequestDenied() override;

    /// Holds the placeholder of `Combiner::Combine` for the opponent's name.
    std::string request;
    std::string requestDenied;
    Engine::Ref<Engine::Label> requestText;

private:
    void WhenCreated() override;
    void WhenEnabled() override;

    Engine::Ref<RemoteRematchRequestSubControl> rematchRequestSubControl;
    Engine::Ref<Tamsel::PopupBook> popupBook;
};
