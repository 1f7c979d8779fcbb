#pragma once

#include "ui/shell/PopupDisplay.h"

/// Asks whether to give up the game. The back key offers it while a game runs.
class ForfeitGameDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<ForfeitGameDisplay>& type);

    void OnTapForfeit();
    void OnTapClose() { Close(); }
};

/// Tells the back key whether a game runs.
class MatchBackKey : public InputManager::RunningGame {
public:
    bool IsInGame() const override;
    Engine::Ref<PopupDisplay> ForfeitPopup() const override;
};
