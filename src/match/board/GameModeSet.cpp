/*
 * Finds the modes below the set and starts a launched one once its page is on show. A routine
 * waits for the book to come to rest, then turns to the page or, if already there, dismisses the
 * last game's results. The game starts only after that.
 */
#include "match/board/GameModeSet.h"

#include "engine/reflection/Reflect.h"
#include "match/board/GameModeManager.h"
#include "ui/framework/Book.h"
#include "ui/framework/Page.h"

ULVARO_REGISTER(GameModeSet);

void GameModeSet::Describe(Engine::TypeBuilder<GameModeSet>& type) {
    type.Field("gameModeBook", &GameModeSet::gameModeBook).Field("gameModePage", &GameModeSet::gameModePage);
}

void GameModeSet::Initialize() {
    gameModes = GetNode().FindAllBelow<GameMode>(Engine::Include::Inactive);
}

void GameModeSet::Launch(GameMode& mode, GameTag gameTags) {
    GameModeManager& manager = *GameModeManager::Instance();
    // Set before the wait, so that IsInGame already holds while the page turns.
    manager.currentGameMode = mode;
    manager.StartRoutine(BringOn(mode, gameTags));  // The set itself is on the hidden page.
}

Engine::Routine GameModeSet::BringOn(Engine::Ref<GameMode> mode, GameTag gameTags) {
    // A book refuses to turn while it is turning, and the game would then never start.
    while (gameModeBook->InTransition() || gameModeBook->CurrentPage().IsSwitchRequested()) {
        co_await Engine::NextFrame();
    }
    const auto start = [mode, gameTags] { mode->StartNewGame(gameTags); };
    if (gameModePage != &gameModeBook->CurrentPage()) {
        mode->SetTheStage();
        gameModeBook->GoToPageAndWait(*gameModePage).Then(*mode, start);
    } else {
        mode->RecycleGame();
        // `gameOverDisplay` was chosen by the last StartGame, so this path relies on an earlier
        // game of this mode.
        mode->gameOverDisplay->Dismiss().Then(*mode, start);
    }
}
