#include "online/backend/BackendAuth.h"

#include <algorithm>

#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "engine/reflection/Reflect.h"
#include "online/backend/BackendLog.h"

ULVARO_REGISTER(BackendAuth);

void BackendAuth::Describe(Engine::TypeBuilder<BackendAuth>& type) {
    type.Field("IsLoggedIn", &BackendAuth::IsLoggedIn, Engine::Transient{})
        .Field("LastFailure", &BackendAuth::LastFailure, Engine::Transient{})
        .Field("BackendId", &BackendAuth::BackendId, Engine::Transient{})
        .Method("Login", &BackendAuth::Login);
}

std::string BackendAuth::GetMobileID() {
    return Engine::Shared<Engine::Device>().deviceKey;
}

void BackendAuth::LoginWithDeviceID() {
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    if (!backend)
        return OnLoginFailure("The game has no backend");
    // One login at a time: a connect while one is under way, or while a retry waits, leaves it to that one.
    if (IsLoggedIn || loggingIn || retryDue)
        return;
    loggingIn = true;
    backend->LoginWithDevice(GetMobileID(), true,
                             Engine::TiedTo(*this, [this](const auto& result) { Answer(result); }));
}

void BackendAuth::LoginWithCustomID(const std::string& id) {
    BackendLog::Log("Login with custom id");
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    if (!backend)
        return OnLoginFailure("The game has no backend");
    backend->LoginWithCustomId(id, true, Engine::TiedTo(*this, [this](const auto& result) { Answer(result); }));
}

void BackendAuth::Answer(const Engine::BackendResult<Engine::BackendLogin>& result) {
    loggingIn = false;
    if (result.Succeeded()) {
        OnLoginSuccess(*result.value);
    } else {
        OnLoginFailure(result.failure);
    }
}

void BackendAuth::OnLoginSuccess(const Engine::BackendLogin& result) {
    BackendLog::Log("Logged in");
    IsLoggedIn = true;
    retryDelay = 0;
    LastFailure.clear();
    BackendId = result.playerId;
    UserData = result.userData;
    Token = result.token;
    LoginListeners.Trigger(&LoginListener::OnLogin);
}

void BackendAuth::OnLoginFailure(const std::string& error) {
    BackendLog::Log("Login failed");
    BackendLog::LogError(error);
    LastFailure = error;
    // A run without a server has nothing to log in to, now or later.
    if (Engine::Provided<Engine::BackendService>() != nullptr)
        RetryLater();
    LoginListeners.Trigger(&LoginListener::OnLoginFailed);
}

void BackendAuth::RetryLater() {
    // A server that answers but cannot log in yet (its store down for a moment) is as worth asking again as one that
    // was not there: the network's state may never change in between.
    if (retryDue)
        return;
    retryDelay = retryDelay == 0 ? kFirstRetry : std::min(retryDelay * 2, kLongestRetry);
    retryDue = true;
    RunAfter(retryDelay, [this] {
        retryDue = false;
        if (!IsLoggedIn)
            LoginWithDeviceID();
    });
}
