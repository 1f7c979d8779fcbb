#pragma once

#include "match/board/GameModeManager.h"
#include "match/board/PowerupStack.h"
#include "match/board/PseudoController.h"
#include "match/board/TurnBoardManager.h"

namespace Engine {
class Material;
class RichText;
}  // namespace Engine

/// Shows one powerup of the opponent: its cost, whether the opponent can pay that, and whether it is used. It holds the
/// use back for as long as its announcement takes.
class OpponentPowerupDisplay : public Engine::Component,
                               public PseudoController::UsePowerupListener,
                               public Powerup::ActivationCompleteListener,
                               public Recyclable {
public:
    static void Describe(Engine::TypeBuilder<OpponentPowerupDisplay>& type);

    /// Hides for an empty one.
    void ShowPowerup(Engine::Ref<Powerup> shown, const Player& owner);
    void OnTurn(const Player& owner) const;
    void OnRecycle() override;

private:
    void WhenEnabled() override { UpdateDisplay(); }
    float OnUsePowerup(Powerup& used) override;
    void OnActivationComplete(Powerup& used, PlayerActionIndex playerActionIndex) override;
    void UpdateDisplay() const;

    Engine::Ref<Engine::Clip> available;
    Engine::Ref<Engine::Clip> activated;
    Engine::Ref<Engine::Clip> usedUp;
    Engine::Ref<Engine::Material> sufficientStones;
    Engine::Ref<Engine::Material> insuffientStones;
    Engine::Ref<Engine::RichText> costAmount;
    Engine::Ref<Engine::Image> powerupIcon;
    Brumo::Noise announceNoise;
    Engine::Ref<Powerup> powerup;
};

/// Mirrors the opponent's stack in the displays below it.
class OpponentPowerupDisplayManager : public Engine::Component,
                                      public GameModeManager::GameModeListener,
                                      public PowerupStack::PowerupsChangedListener,
                                      public TurnBoardManager::TurnListener {
public:
    static void Describe(Engine::TypeBuilder<OpponentPowerupDisplayManager>& type);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override {}
    void OnPowerupsChanged() override;
    void OnTurn(Player& turnPlayer) override;

    Engine::Ref<Player> player;
    /// If there is one, it shows when the opponent has brought any powerup.
    Engine::Ref<Engine::Node> background;
    std::vector<Engine::Ref<OpponentPowerupDisplay>> opponentPowerupDisplays;
};
