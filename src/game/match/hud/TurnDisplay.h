#pragma once

#include "foundation/audio/Noise.h"
#include "match/board/GameModeManager.h"
#include "match/board/VictoryRule.h"
#include "ui/framework/Animatable.h"

/// Shows the banner of the side whose turn it is, and neither once the game is decided.
class TurnDisplay : public Engine::Component,
                    public TurnBoardManager::TurnListener,
                    public VictoryRule::VictorFoundListener,
                    public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<TurnDisplay>& type);

    /// A tutorial may give these other clips, which last until the next turn.
    Engine::Ref<Tamsel::Animatable> yourTurn;
    Engine::Ref<Tamsel::Animatable> opponentTurn;

private:
    void WhenStarted() override;
    void WhenDisabled() override;
    void OnTurn(Player& player) override;
    float OnVictorFound(Player& victor, VictoryRule::VictoryType victoryType) override;
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& /*gameResults*/) override { Show(nullptr); }
    void Show(Engine::Ref<Tamsel::Animatable> banner);

    Engine::Ref<TurnBoardManager> turnBoardManager;
    /// Not left to the banners, which would also sound as they leave.
    Brumo::Noise yourTurnNoise;
    Brumo::Noise opponentTurnNoise;
    Engine::Ref<Tamsel::Animatable> showing;
    Engine::Ref<Engine::Clip> yourTurnAnimation;
    Engine::Ref<Engine::Clip> opponentTurnAnimation;
};
