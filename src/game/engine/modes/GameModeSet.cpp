/*
 * Collects the modes below its node and launches one on its page of the book. Launch makes the
 * mode current first; the game then starts once the page has been reached or, if it is already
 * open, once the old results are gone.
 */
#include "game/engine/modes/GameModeSet.h"

#include "engine/reflection/Reflect.h"
#include "game/engine/modes/GameModeManager.h"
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
    GameModeManager::Instance()->currentGameMode = mode;
    const auto start = Engine::TiedTo(mode, [&mode, gameTags] { mode.StartNewGame(gameTags); });
    if (gameModePage != &gameModeBook->CurrentPage()) {
        gameModeBook->GoToPageAndWait(*gameModePage).Then(start);
    } else {
        // No page turn will clear the table here, so it is recycled before the results leave.
        mode.RecycleGame();
        mode.gameOverDisplay->Dismiss().Then(start);
    }
}
