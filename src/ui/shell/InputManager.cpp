/*
 * Checks the back key every frame and passes a press to the interceptor added last or, without
 * one, to a popup: the game's forfeit popup during a game, the quit popup otherwise.
 */
#include "ui/shell/InputManager.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/Input.h"
#include "ui/framework/DismissLock.h"
#include "ui/shell/QuitGameDisplay.h"
#include "ui/shell/UIManager.h"

ULVARO_REGISTER(InputManager);

void InputManager::Describe(Engine::TypeBuilder<InputManager>& type) {
    type.Base<ManagerBase>();
}

void InputManager::SetQuitGameInterceptor(Engine::Ref<QuitGameInterceptor> interceptor) {
    quitGameInterceptors.Append(interceptor);
}

void InputManager::UnsetQuitGameInterceptor(Engine::Ref<QuitGameInterceptor> interceptor) {
    quitGameInterceptors.Remove(interceptor);
}

void InputManager::CheckExitPressed() {
    if (Engine::Input::Main().WentDown(Engine::Key::Back)) {
        CallQuitGame();
    }
}

void InputManager::CallQuitGame() {
    // Checked before the interceptors, so a held lock keeps the key from them too, and not just
    // from the popup.
    if (Tamsel::DismissLock::IsHeld()) {
        return;
    }
    // Works on a copy, because the interceptor's answer may disable it and so change the list
    // during the call.
    if (const auto interceptors = quitGameInterceptors.Copy(); !interceptors.empty()) {
        interceptors.back()->OnQuitGame();
    } else {
        GetQuitPopup()->Display();
    }
}

Engine::Ref<PopupDisplay> InputManager::GetQuitPopup() const {
    // No provided `RunningGame` counts as not being in a game.
    if (const RunningGame* game = Engine::Provided<RunningGame>(); game != nullptr && game->IsInGame()) {
        return game->ForfeitPopup();
    }
    return UIManager::Instance()->FindPopup<QuitGameDisplay>();
}
