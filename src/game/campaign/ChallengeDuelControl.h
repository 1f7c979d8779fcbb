#pragma once

#include "match/board/GameModeManager.h"

/// Starts the turns of every campaign game, with the human to move first, and reports its start and end.
class ChallengeDuelControl : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<ChallengeDuelControl>& type);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& gameMode) override;
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
};
