#pragma once

#include "engine/base/Listeners.h"
#include "foundation/core/Manager.h"

class PopupDisplay;

/// Answers the back key: the newest interceptor gets it, and without one the player is asked whether to quit. The key
/// does nothing while the `DismissLock` is held.
class InputManager : public Manager<InputManager> {
public:
    class QuitGameInterceptor {
    public:
        virtual ~QuitGameInterceptor() = default;
        virtual void OnQuitGame() = 0;
    };

    /// What the back key must know of a match. The game provides it with `Engine::Provide`.
    class RunningGame {
    public:
        virtual ~RunningGame() = default;
        virtual bool IsInGame() const = 0;
        /// Takes the place of the quit popup during a game.
        virtual Engine::Ref<PopupDisplay> ForfeitPopup() const = 0;
    };

    static void Describe(Engine::TypeBuilder<InputManager>& type);

    /// An interceptor that is set twice must be unset twice.
    void SetQuitGameInterceptor(Engine::Ref<QuitGameInterceptor> interceptor);
    void UnsetQuitGameInterceptor(Engine::Ref<QuitGameInterceptor> interceptor);

    void CheckExitPressed();
    void CallQuitGame();
    Engine::Ref<PopupDisplay> GetQuitPopup() const;

private:
    void EachFrame() override { CheckExitPressed(); }

    Engine::Listeners<QuitGameInterceptor> quitGameInterceptors;
};
