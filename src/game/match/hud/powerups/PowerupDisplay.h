#pragma once

#include "match/board/PowerupStack.h"
#include "match/board/TurnBoardManager.h"

namespace Engine {
class Material;
class RichText;
}  // namespace Engine

class PowerupDisplayManager;
class PriceDisplay;

/// One button of the human's powerup bar. It shows an entry of the stack with its owned count and cost; its look, and
/// what a tap does, follow its `PowerupDisplayState`. It has no state while it shows nothing.
class PowerupDisplay : public Engine::Component,
                       public Powerup::InitiatedListener,
                       public PowerupStack::UseUpListener,
                       public Recyclable,
                       public TurnBoardManager::TurnChangedListener,
                       public Player::ActionInitiatedListener,
                       public Player::ActionCompleteListener {
public:
    class PowerupDisplayState;
    class AvailableDisplayState;
    class NotTurnDisplayState;
    class InsufficientFundsDisplayState;
    class UsedUpDisplayState;
    class RechargableDisplayState;

    static void Describe(Engine::TypeBuilder<PowerupDisplay>& type);

    /// Shows this entry of the stack, or hides for an empty one.
    void SetPowerup(Engine::Ref<Powerup> entry, int index);
    Engine::Ref<Powerup> GetPowerup() const { return powerup; }

    void OnTap();
    /// Opens the powerup's preview.
    void OnHold() const;
    void OnPowerupDisplayTurn();
    void OnGameModeEnd();
    void OnRecycle() override;

    Engine::Ref<PowerupDisplayManager> displayManager;

private:
    void OnInitiated(Powerup& initiated, PlayerActionIndex playerActionIndex) override;
    void OnUseUp(Powerup& used) override;
    void OnTurnChanged(Player& player, Engine::Ref<Player> previousPlayer) override;
    void OnActionInitiated(PlayerActionIndex playerActionIndex) override;
    void OnActionComplete(PlayerActionIndex playerActionIndex) override;

    Player& Side() const;
    void Tell(void (PowerupDisplayState::*event)());
    void SetState(std::shared_ptr<PowerupDisplayState> state);
    void UpdateDisplay();
    void ShowAmount() const;

    /// For the cost's text.
    Engine::Ref<Engine::Material> insufficientStones;
    Engine::Ref<Engine::Material> sufficientStones;
    Engine::Ref<Engine::Image> background;
    Engine::Ref<Engine::Image> powerupImage;
    Engine::Ref<Engine::Image> glow;
    Engine::Ref<Engine::RichText> powerupAmount;
    Engine::Ref<Engine::RichText> powerupCost;
    Engine::Ref<Engine::Node> costPanel;
    Engine::Ref<Engine::Clip> show;
    Engine::Ref<Engine::Clip> shake;
    Engine::Ref<Engine::Clip> costUnmet;
    Engine::Ref<Tamsel::Effect> rechargeEffect;
    Engine::Ref<Tamsel::Animatable> animatable;
    Engine::Ref<PriceDisplay> rechargePriceDisplay;
    Brumo::Noise selectNoise;
    Brumo::Noise refuseNoise;

    Engine::Ref<Powerup> powerup;
    int slotIndex = 0;
    /// Shared, so that a state outlives its own call to replace it.
    std::shared_ptr<PowerupDisplayState> currentState;
};
