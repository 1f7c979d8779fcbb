#pragma once

#include "ui/shell/PopupDisplay.h"

/// Asks whether to leave the game.
class QuitGameDisplay : public PopupDisplay {
public:
    static void Describe(Engine::TypeBuilder<QuitGameDisplay>& type);

    void OnTapBack() { Close(); }
    void OnTapQuit();
};
