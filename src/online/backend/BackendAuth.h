#pragma once

#include <map>
#include <string>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "engine/services/Backend.h"

/// Logs the device in to the backend, making its account on first use, and keeps what the login gave: the player's id,
/// the token of later requests and the player's data. One login a run: a failed one, whatever failed, is tried again
/// after 2 s, then after twice as long each time up to a minute, until one succeeds.
class BackendAuth : public Engine::Component {
public:
    struct LoginListener {
        virtual ~LoginListener() = default;
        virtual void OnLogin() = 0;
        virtual void OnLoginFailed() = 0;
    };

    static void Describe(Engine::TypeBuilder<BackendAuth>& type);

    void Login() { LoginWithDeviceID(); }
    void LoginWithDeviceID();
    /// Nothing in the game calls it.
    void LoginWithCustomID(const std::string& id);
    /// The key that the platform keeps for this installation.
    static std::string GetMobileID();

    void AddLoginListener(Engine::Ref<LoginListener> listener) { LoginListeners.Add(listener); }
    void RemoveLoginListener(Engine::Ref<LoginListener> listener) { LoginListeners.Remove(listener); }

    Engine::Listeners<LoginListener> LoginListeners;
    bool IsLoggedIn = false;
    std::string BackendId;
    /// Secret: never written to a log or a save.
    std::string Token;
    std::map<std::string, std::string> UserData;
    /// Why the last login failed, in the transport's words; empty once one succeeds.
    std::string LastFailure;

    static constexpr float kFirstRetry = 2;
    static constexpr float kLongestRetry = 60;

private:
    void OnLoginSuccess(const Engine::BackendLogin& result);
    void OnLoginFailure(const std::string& error);
    void Answer(const Engine::BackendResult<Engine::BackendLogin>& result);
    void RetryLater();

    bool loggingIn = false;
    float retryDelay = 0;
    bool retryDue = false;
};
