#pragma once

#include "engine/scene/Component.h"
#include "ui/shell/InputManager.h"

namespace Engine {
class Button;
}

/// While its page shows, the back key presses the page's own way back, as its button would, instead of asking to quit.
/// A popup shown over the page still takes the back key first.
class BackKeyButton : public Engine::Component, public InputManager::QuitGameInterceptor {
public:
    static void Describe(Engine::TypeBuilder<BackKeyButton>& type);

    void OnQuitGame() override;

private:
    void WhenEnabled() override;
    void WhenDisabled() override;

    Engine::Ref<Engine::Button> button;
};
