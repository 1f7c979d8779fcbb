/*
 * Shows one of three nodes according to the remembered choice and any sign-in under way, and
 * passes taps on to GameServicesManager. A tap puts up the busy part and registers this component
 * as a listener, and the manager's answer picks the next part. The answer to a sign-in also ends
 * the listening.
 */
#include "online/services/GameServicesSignInDisplay.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/configuration/SettingsManager.h"
#include "foundation/core/Timer.h"

ULVARO_REGISTER(GameServicesSignInDisplay);

namespace {

// Seconds the busy part stays up after OnSignOut, which would otherwise bring the sign-in button
// back at once.
constexpr float kSignOutDelay = 0.5F;

bool SignInIsRemembered() {
    const auto manager = SettingsManager::Instance();
    return manager && manager->gameSettings &&
           manager->gameSettings->IsSignedIn(GameSettings::SignInOptions::GameServices);
}

}  // namespace

void GameServicesSignInDisplay::Describe(Engine::TypeBuilder<GameServicesSignInDisplay>& type) {
    type.Base<Component>()
        .Field("signIn", &GameServicesSignInDisplay::signIn)
        .Field("signingIn", &GameServicesSignInDisplay::signingIn)
        .Field("signedIn", &GameServicesSignInDisplay::signedIn)
        .Field("isSigningIn", &GameServicesSignInDisplay::isSigningIn, Engine::Transient{})
        .Method("OnTapSignIn", &GameServicesSignInDisplay::OnTapSignIn)
        .Method("OnTapSignOut", &GameServicesSignInDisplay::OnTapSignOut);
}

void GameServicesSignInDisplay::WhenEnabled() {
    // The remembered choice comes first. Without it, isSigningIn brings the busy part back when
    // the component is enabled again during a sign-in.
    if (SignInIsRemembered()) {
        Show(signedIn);
    } else {
        Show(isSigningIn ? signingIn : signIn);
    }
}

void GameServicesSignInDisplay::Show(const Engine::Ref<Engine::Node>& part) {
    for (const Engine::Ref<Engine::Node>& each : {signIn, signingIn, signedIn}) {
        if (each)
            each->SetActive(each == part);
    }
}

void GameServicesSignInDisplay::Listen(bool listening) {
    const auto manager = GameServicesManager::Instance();
    if (!manager)
        return;
    if (listening) {
        manager->AddSignInListener(this);
    } else {
        manager->RemoveSignInListener(this);
    }
}

void GameServicesSignInDisplay::OnTapSignIn() {
    if (SignInIsRemembered())
        return;
    Show(signingIn);
    // Set, and the listener added, before SignIn, which can fail within the call when there is no
    // platform; OnSignInFailed must come after both to undo them.
    isSigningIn = true;
    Listen(true);
    if (const auto manager = GameServicesManager::Instance()) {
        manager->SignIn();
    } else {
        // No manager is there to answer, so the failure is raised here and the sign-in button
        // returns.
        OnSignInFailed();
    }
}

void GameServicesSignInDisplay::OnTapSignOut() {
    Show(signingIn);
    Listen(true);
    if (const auto manager = GameServicesManager::Instance())
        manager->SignOut();
}

void GameServicesSignInDisplay::OnSignInSuccess() {
    isSigningIn = false;
    Show(signedIn);
    Listen(false);
}

void GameServicesSignInDisplay::OnSignInFailed() {
    isSigningIn = false;
    Show(signIn);
    Listen(false);
}

void GameServicesSignInDisplay::OnSignOut() {
    Core::Timer::Run(Engine::TiedTo(*this, [this] { Show(signIn); }), kSignOutDelay);
}
