#pragma once

#include "game/tutorials/TutorialAppendage.h"
#include "match/board/GameModeManager.h"
#include "match/board/Player.h"
#include "match/board/TurnBoardManager.h"

namespace Engine {
class Clip;
}

/// Bobs the "your turn" banner for as long as the human hesitates, from its tutorial's beginning to the game's end.
class BobTurnAppendage : public TutorialAppendage,
                         public GameModeManager::GameModeListener,
                         public TurnBoardManager::TurnListener,
                         public Player::ActionInitiatedListener {
public:
    static void Describe(Engine::TypeBuilder<BobTurnAppendage>& type);

    void OnTutorialBegun() override;

private:
    void OnTurn(Player& player) override;
    void OnActionInitiated(PlayerActionIndex /*playerActionIndex*/) override { playingBob.Stop(); }
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;

    Engine::Routine Bob();

    float interval = 3;
    Engine::Ref<Engine::Clip> bobTurnAnimation;
    Engine::RoutineHandle playingBob;
};
