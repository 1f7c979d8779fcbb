/*
 * Carries sign-in results from the platform's game services to the settings, the listeners and the
 * multiplayer package. A successful sign-in leaves an auth code in waitingAuthCode; when the
 * package asks for a credential, that code is handed over, or a fresh one is requested if none is
 * left. Linking runs as a chain of callbacks, with one retry that first disposes of the
 * credential. The platform and the package are looked up when needed, and a sign-in without a
 * platform is reported as failed. The achievement receivers turn a granted achievement into its
 * configured id and report it through the manager.
 */
#include "online/services/GameServicesManager.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/GameServices.h"
#include "foundation/configuration/GameSettings.h"
#include "foundation/configuration/SettingsManager.h"
#include "foundation/core/Print.h"
#include "foundation/core/Timer.h"

ULVARO_REGISTER(GameServicesManager);

namespace {

using Options = GameSettings::SignInOptions;

// Null when there is no settings manager or it holds no settings, so callers check before use.
GameSettings* Settings() {
    const auto manager = SettingsManager::Instance();
    return manager ? manager->gameSettings.Get() : nullptr;
}

// Without settings the answer is no, and nothing signs in by itself at start.
bool RemembersSignIn() {
    const GameSettings* settings = Settings();
    return settings && settings->IsSignedIn(Options::GameServices);
}

Engine::GameServices* Platform() {
    return Engine::Provided<Engine::GameServices>();
}

MultiplayerCredentials* Package() {
    return Engine::Provided<MultiplayerCredentials>();
}

/// Runs one of the package's credential operations. A binding that cannot do it throws; that ends the operation here
/// with one line in the log, so that the cloud save that asked for it goes on.
template <class Work>
void WithPackage(std::string_view operation, Work work) {
    // Looked up on each call, so an operation reached later from a callback uses the package
    // provided at that time, or does nothing if there is none.
    MultiplayerCredentials* package = Package();
    if (!package)
        return;
    // The catch covers the call itself, not a callback that the package runs later; such callbacks
    // go through WithPackage again for their own operations.
    try {
        work(*package);
    } catch (const std::exception& failure) {
        Engine::Log::Warning(std::string("The multiplayer package cannot ") + std::string(operation) + ": " +
                             failure.what());
    }
}

// Takes a pointer to member, so that one function serves all seven ids. The result is empty when
// the manager is missing or reading the value throws, and Achieve ignores an empty id.
std::string IdOf(const Fodrel::Configurable GameServicesManager::*field) {
    const auto manager = GameServicesManager::Instance();
    if (!manager)
        return "";
    try {
        return ((*manager).*field).GetValue<std::string>();
    } catch (const std::exception&) {
        return "";
    }
}

}  // namespace

void GameServicesManager::Describe(Engine::TypeBuilder<GameServicesManager>& type) {
    type.Base<ManagerBase>()
        .Field("SignedIn", &GameServicesManager::SignedIn, Engine::Transient{})
        .Field("apprentice", &GameServicesManager::apprentice)
        .Field("paparazzi", &GameServicesManager::paparazzi)
        .Field("expensiveTastes", &GameServicesManager::expensiveTastes)
        .Field("shopaholic", &GameServicesManager::shopaholic)
        .Field("cantGetEnough", &GameServicesManager::cantGetEnough)
        .Field("bowToMe", &GameServicesManager::bowToMe)
        .Field("cafeConqueror", &GameServicesManager::cafeConqueror)
        .Method("SignIn", &GameServicesManager::SignIn)
        .Method("SignOut", &GameServicesManager::SignOut);
}

void GameServicesManager::Initialize() {
    Manager<GameServicesManager>::Initialize();
}

void GameServicesManager::AfterInitialized() {
    // Only a remembered sign-in offers this manager as a provider, after which the package can ask
    // it for a credential through GetNewCredential.
    if (RemembersSignIn())
        WithPackage("wait for credentials",
                    [this](MultiplayerCredentials& package) { package.AwaitCredentials(*this); });
}

void GameServicesManager::WhenStarted() {
    if (RemembersSignIn())
        SignIn();
}

void GameServicesManager::SignIn() {
    Engine::GameServices* platform = Platform();
    // No platform counts as a failed sign-in. The listeners are told before SignIn returns, so
    // they must be added before the call.
    if (!platform) {
        AuthenticationFailed();
        return;
    }
    platform->Authenticate(Engine::TiedTo(*this, [this](const Engine::BackendResult<Engine::GameServicesUser>& result) {
        Engine::GameServices* services = Platform();
        Print::Log("Local user's name: " + (services ? services->UserName() : std::string()));
        Print::Log(result.Succeeded() ? "Success" : "Failed: " + result.failure);
        Print::Log(result.Succeeded() ? "True" : "False");
        if (result.Succeeded()) {
            AuthenticationSuccess(result.value->serverAuthCode);
        } else {
            AuthenticationFailed();
        }
    }));
}

// The settings and SignedIn change before the listeners run, so a listener that asks either one
// already sees the player as signed in. The code is kept for the package's next request, or used
// at once if a request is waiting.
void GameServicesManager::AuthenticationSuccess(const std::string& authCode) {
    if (GameSettings* settings = Settings())
        settings->SetSignedIn(Options::GameServices);
    SignedIn = true;
    SignInListeners.Trigger(&SignInListener::OnSignInSuccess);
    waitingAuthCode = authCode;
    if (isAuthAwaitingCredentials)
        UseGameServicesCredentials();
}

// Leaves SignedIn and the remembered choice as they were, so after a failure at start the next
// start tries again.
void GameServicesManager::AuthenticationFailed() {
    Print::Log("Authentication Failed");
    SignInListeners.Trigger(&SignInListener::OnSignInFailed);
}

// Changes the game's own state and makes no call to the platform. With the choice forgotten, the
// next start does not sign in.
void GameServicesManager::SignOut() {
    if (GameSettings* settings = Settings())
        settings->SetSignedOut(Options::GameServices);
    SignedIn = false;
    SignInListeners.Trigger(&SignInListener::OnSignOut);
}

void GameServicesManager::Achieve(const std::string& id) {
    Engine::GameServices* platform = Platform();
    // An empty id means that the achievement's configuration could not be read; dropping it here
    // spares callers a check.
    if (!platform || id.empty())
        return;
    platform->ReportAchievement(id, 100, [](const Engine::BackendResult<bool>& result) {
        Print::Log(std::string("Achieved: ") + (result.value.value_or(false) ? "true" : "false"));
    });
}

// The flag is raised before the attempt and lowered in UseAuthCode. If no code can be had now, it
// stays raised, and the next AuthenticationSuccess passes its code straight on.
void GameServicesManager::GetNewCredential() {
    isAuthAwaitingCredentials = true;
    UseGameServicesCredentials();
}

void GameServicesManager::UseGameServicesCredentials() {
    if (!waitingAuthCode.empty()) {
        UseAuthCode(waitingAuthCode);
        return;
    }
    Engine::GameServices* platform = Platform();
    if (!platform)
        return;
    platform->RequestServerAuthCode(Engine::TiedTo(*this, [this](const Engine::BackendResult<std::string>& code) {
        if (!code.Succeeded())
            return;
        Print::Log("Getting another auth code");
        UseAuthCode(*code.value);
    }));
}

void GameServicesManager::UseAuthCode(const std::string& code) {
    // Copies the code before waitingAuthCode is cleared: when UseGameServicesCredentials passes
    // that member, the parameter refers to the same string and would be empty afterwards.
    const MultiplayerCredentials::Credential credential{.serverAuthCode = code};
    // A kept code is offered once; a second GetNewCredential after the same sign-in finds it empty
    // and requests another.
    waitingAuthCode.clear();
    Engine::GameServices* platform = Platform();
    Print::Log(std::string(platform && platform->IsAuthenticated() ? "True" : "False") + " " +
               (platform ? platform->UserName() : std::string()) + " " + MultiplayerCredentials::kProviderId);
    WithPackage("use credentials", [&](MultiplayerCredentials& package) { package.UseCredentials(credential); });
    // Reached even when the package is absent or throws a standard exception, since WithPackage
    // returns normally in both cases.
    isAuthAwaitingCredentials = false;
}

void GameServicesManager::LinkCredentials() {
    Engine::GameServices* platform = Platform();
    // The package is checked here too, so that without one no code is asked of the platform and no
    // attempt is logged.
    if (!platform || !Package())
        return;
    const MultiplayerCredentials::Credential credential{.serverAuthCode = platform->CurrentServerAuthCode()};
    Print::Log("Attempting to link credentials");
    WithPackage("link credentials", [&](MultiplayerCredentials& package) {
        // Read before linking, so that the id deprecated on success is the one held before the
        // link, whatever SelfId gives afterwards.
        const std::string previous = package.SelfId();
        package.LinkCredentials(credential, Engine::TiedTo(*this, [this, previous](bool linked) {
                                    if (!linked) {
                                        RetryLinkAfterFailure();
                                        return;
                                    }
                                    Print::Log("Credentials linked");
                                    WithPackage("deprecate an id",
                                                [&](MultiplayerCredentials& own) { own.SetDeprecated(previous); });
                                }));
    });
}

// Each step starts when the one before succeeds: request a code, dispose of a credential with it,
// request a second code, link with that. The last link only logs its result, so a second refusal
// cannot lead back here and loop.
void GameServicesManager::RetryLinkAfterFailure() {
    Print::Log("Link failed: Retrying with override");
    Engine::GameServices* platform = Platform();
    if (!platform)
        return;
    platform->RequestServerAuthCode(Engine::TiedTo(*this, [this](const Engine::BackendResult<std::string>& code) {
        if (!code.Succeeded())
            return;
        const MultiplayerCredentials::Credential credential{.serverAuthCode = *code.value};
        Print::Log("Disposing current credential");
        WithPackage("dispose of a credential", [&](MultiplayerCredentials& package) {
            package.DisposeCredential(
                credential, MultiplayerCredentials::kProviderId, Engine::TiedTo(*this, [this](bool disposed) {
                    if (!disposed) {
                        Print::Log("Dispose failed");
                        return;
                    }
                    Platform()->RequestServerAuthCode(
                        Engine::TiedTo(*this, [](const Engine::BackendResult<std::string>& again) {
                            if (!again.Succeeded())
                                return;
                            Print::Log("Retrying link after dispose");
                            // The code is read through a reference to the callback's argument,
                            // which holds because WithPackage runs its work before returning.
                            WithPackage("link credentials", [&](MultiplayerCredentials& retry) {
                                retry.LinkCredentials({.serverAuthCode = *again.value}, [](bool linked) {
                                    Print::Log(linked ? "Override link successful" : "Override link failed");
                                });
                            });
                        }));
                }));
        });
    }));
}

void GameServicesManager::UnlinkCredentials() {
    WithPackage("unlink credentials", [](MultiplayerCredentials& package) {
        package.UnlinkCredentials(MultiplayerCredentials::kProviderId);
    });
}

// Read from the configuration at each call, like the six ids below, so it is empty while no
// manager exists.
std::string Achievements::Apprentice() {
    return IdOf(&GameServicesManager::apprentice);
}
std::string Achievements::Paparazzi() {
    return IdOf(&GameServicesManager::paparazzi);
}
std::string Achievements::ExpensiveTastes() {
    return IdOf(&GameServicesManager::expensiveTastes);
}
std::string Achievements::Shopaholic() {
    return IdOf(&GameServicesManager::shopaholic);
}
std::string Achievements::CantGetEnough() {
    return IdOf(&GameServicesManager::cantGetEnough);
}
std::string Achievements::BowToMe() {
    return IdOf(&GameServicesManager::bowToMe);
}
std::string Achievements::CafeConqueror() {
    return IdOf(&GameServicesManager::cafeConqueror);
}

// Without a manager the report is dropped, not kept for later.
void Achievements::Achieve(const std::string& id) {
    if (const auto manager = GameServicesManager::Instance())
        manager->Achieve(id);
}

// For Shopaholic, IdOf reads the shopaholic field; if that throws, the id is empty and the manager
// returns without reporting.
void StoreAchievementsReceiver::Grant(Achievement achievement) {
    switch (achievement) {
        case Achievement::CantGetEnough: return Achievements::Achieve(Achievements::CantGetEnough());
        case Achievement::ExpensiveTastes: return Achievements::Achieve(Achievements::ExpensiveTastes());
        case Achievement::Shopaholic: return Achievements::Achieve(Achievements::Shopaholic());
    }
}

void PhotoAchievementsReceiver::Grant(Achievement achievement) {
    switch (achievement) {
        case Achievement::Paparazzi: return Achievements::Achieve(Achievements::Paparazzi());
    }
}

// A new campaign achievement needs its id field, an entry in Describe, a getter in Achievements
// and a case here; a value without a case reports nothing.
void CampaignAchievementsReceiver::Grant(Achievement achievement) {
    switch (achievement) {
        case Achievement::Apprentice: return Achievements::Achieve(Achievements::Apprentice());
        case Achievement::BowToMe: return Achievements::Achieve(Achievements::BowToMe());
        case Achievement::CafeConqueror: return Achievements::Achieve(Achievements::CafeConqueror());
    }
}
