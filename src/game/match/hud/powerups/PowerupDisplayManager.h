#pragma once

#include "match/board/GameModeManager.h"
#include "match/board/PowerupStack.h"
#include "match/board/TurnBoardManager.h"

namespace Engine {
class Button;
}

class PowerupDisplay;
class PowerupInventoryPreviewDisplay;
class PowerupMiniDisplay;

/// The human's powerup bar. It binds its entries to the side's stack, and shows a cancel panel in their place while a
/// powerup is being aimed. A move, a new turn or the end of the game cancels the aiming too.
class PowerupDisplayManager : public Engine::Component,
                              public PowerupStack::PowerupsChangedListener,
                              public PowerupStack::UseUpListener,
                              public Powerup::ActivatedListener,
                              public Player::ActionInitiatedListener,
                              public TurnBoardManager::TurnListener,
                              public GameModeManager::GameModeListener,
                              public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<PowerupDisplayManager>& type);

    /// In the order of the stack, hidden ones too.
    std::vector<Engine::Ref<PowerupDisplay>> Entries() const;
    void SelectedPowerup(Powerup& powerup);
    /// Shows nothing for a powerup of which the player has no stack.
    void Preview(Powerup& templateObject) const;
    void OnTapCancel();
    /// Gives up the turn.
    void OnTapDraw();
    void OnRecycle() override;

    Engine::Ref<Player> player;

protected:
    void WhenCreated() override;

    Engine::Ref<Engine::Node> cancelPanel;

private:
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnPowerupsChanged() override;
    void OnUseUp(Powerup& powerup) override;
    void OnActivated(Powerup& powerup, PlayerActionIndex playerActionIndex) override;
    void OnActionInitiated(PlayerActionIndex playerActionIndex) override;
    void OnTurn(Player& turnPlayer) override;
    void ShowAiming(bool isAiming) const;
    void SetButtonsInteractable(bool interactable) const;

    /// Has a child for every entry that a stack can have.
    Engine::Ref<Engine::Node> powerupList;
    /// A bar may do without these two.
    Engine::Ref<Engine::Button> drawButton;
    Engine::Ref<Engine::Node> background;
    /// Optional: stands in the bar's place while it holds no powerup, such as before powerups are opened.
    Engine::Ref<Engine::Node> emptyBar;
    Engine::Ref<PowerupMiniDisplay> aimedDisplay;
    /// It lies below a popup.
    Engine::Ref<PowerupInventoryPreviewDisplay> preview;
    Engine::Ref<Powerup> currentPowerup;
};

/// The bar whose cancel panel's first button cancels.
class ConsumablePowerupDisplayManager : public PowerupDisplayManager {
public:
    static void Describe(Engine::TypeBuilder<ConsumablePowerupDisplayManager>& type);

private:
    void WhenCreated() override;
};

/// The bar that leaves the wiring of its buttons to content.
class RandomPowerupDisplayManager : public PowerupDisplayManager {
public:
    static void Describe(Engine::TypeBuilder<RandomPowerupDisplayManager>& type);
};
