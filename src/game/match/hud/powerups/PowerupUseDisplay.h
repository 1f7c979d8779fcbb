#pragma once

#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "ui/shell/PopupDisplay.h"

/// Shows the icon of the opponent's powerup, framed in the opponent's colour, for as long as it runs.
class PowerupUseDisplay : public Engine::Component,
                          public GameModeManager::GameModeListener,
                          public Player::ActionInitiatedListener,
                          public Player::ActionCompleteListener {
public:
    static void Describe(Engine::TypeBuilder<PowerupUseDisplay>& type);

    void DisplayPowerupImage(const Powerup& powerup, const Player& player);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnActionInitiated(PlayerActionIndex playerActionIndex) override;
    void OnActionComplete(PlayerActionIndex /*playerActionIndex*/) override { Hide(); }
    void Hide();

    Engine::Ref<Engine::Image> powerupImage;
    std::vector<Engine::Ref<Engine::Image>> glows;
    Engine::Ref<Engine::Clip> showAnimation;
    Engine::Ref<Engine::Clip> hideAnimation;
    bool isShowing = false;
};

/// A small icon of one powerup, on a glow of its colour.
class PowerupMiniDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<PowerupMiniDisplay>& type);

    void ShowPowerup(const Powerup& powerup) const;

private:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Image> glow;
};

/// A popup about recharging. It has no behaviour of its own.
class RechargePowerupDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<RechargePowerupDisplay>& type);
};
