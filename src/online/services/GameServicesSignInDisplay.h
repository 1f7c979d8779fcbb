#pragma once

#include "engine/scene/Component.h"
#include "online/services/GameServicesManager.h"

/// The settings' control for the game services, in one of three parts at a time: the sign-in button, a busy
/// indicator, or the signed-in view with its sign-out button.
class GameServicesSignInDisplay : public Engine::Component, public GameServicesManager::SignInListener {
public:
    static void Describe(Engine::TypeBuilder<GameServicesSignInDisplay>& type);

    void OnTapSignIn();
    void OnTapSignOut();

    void OnSignInSuccess() override;
    void OnSignInFailed() override;
    void OnSignOut() override;

    Engine::Ref<Engine::Node> signIn;
    Engine::Ref<Engine::Node> signingIn;
    Engine::Ref<Engine::Node> signedIn;
    bool isSigningIn = false;

private:
    void WhenEnabled() override;
    /// Activates the part and deactivates the other two.
    void Show(const Engine::Ref<Engine::Node>& part);
    void Listen(bool listening);
};
