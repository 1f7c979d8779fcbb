#pragma once

#include "match/board/GameModeManager.h"

/// Shows a mode's pause page on the book beside it. The page only covers the table: no clock stops.
class Pause : public Engine::Component, public GameModeManager::GameModeListener {
public:
    static void Describe(Engine::TypeBuilder<Pause>& type);

    void TogglePause() { paused ? ResumeGame() : PauseGame(); }
    void PauseGame();
    void ResumeGame();
    /// Forfeits, once the page has gone.
    void OnTapQuitGame();

private:
    void WhenCreated() override;
    void OnGameModeStart(GameMode& /*mode*/) override {}
    /// The game can end behind the page, whose button then disappears.
    void OnGameModeEnd(GameMode& mode, const GameResults& gameResults) override;

    Engine::Ref<Tamsel::Page> pause;
    Engine::Ref<Tamsel::Book> book;
    Engine::Ref<GameMode> gameMode;
    bool paused = false;
};
