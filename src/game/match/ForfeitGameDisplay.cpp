/*
 * Gives up the running game from a popup, and tells the back key whether a game runs and which
 * popup to offer. The forfeit itself is left to the current mode.
 */
#include "game/match/ForfeitGameDisplay.h"

#include "engine/reflection/Reflect.h"
#include "match/board/GameModeManager.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(ForfeitGameDisplay);

void ForfeitGameDisplay::Describe(Engine::TypeBuilder<ForfeitGameDisplay>& type) {
    type.Base<PopupDisplay>()
        .Method("OnTapForfeit", &ForfeitGameDisplay::OnTapForfeit)
        .Method("OnTapClose", &ForfeitGameDisplay::OnTapClose);
}

void ForfeitGameDisplay::OnTapForfeit() {
    // A game that ended behind the popup leaves no mode to quit, and the popup just closes.
    if (const Engine::Ref<GameMode> mode = GameModeManager::Instance()->currentGameMode) {
        mode->QuitGame();
    }
    Close();
}

bool MatchBackKey::IsInGame() const {
    return GameModeManager::Instance()->IsInGame();
}

Engine::Ref<PopupDisplay> MatchBackKey::ForfeitPopup() const {
    return UIManager::Instance()->FindPopup<ForfeitGameDisplay>();
}
