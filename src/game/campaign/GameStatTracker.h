#pragma once

#include "match/board/GameModeManager.h"

struct GameStats;

/// Keeps the player's running statistics: one set for online games, and one for all the others.
class GameStatTracker : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<GameStatTracker>& type);
    static void UpdateGameStats(GameStats& stats, const GameResults& results);

private:
    void WhenStarted() override;
    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
};
