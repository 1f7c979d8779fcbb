#include "online/backend/BackendAuth.h"

#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/base/Tracked.h"
#include "engine/reflection/Reflect.h"
#include "online/backend/BackendLog.h"

ULVARO_REGISTER(BackendAuth);

void BackendAuth::Describe(Engine::TypeBuilder<BackendAuth>& type) {
    type.Field("IsLoggedIn", &BackendAuth::IsLoggedIn, Engine::Transient{})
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
    if (result.Succeeded()) {
        OnLoginSuccess(*result.value);
    } else {
        OnLoginFailure(result.failure);
    }
}

void BackendAuth::OnLoginSuccess(const Engine::BackendLogin& result) {
    BackendLog::Log("Logged in");
    IsLoggedIn = true;
    BackendId = result.playerId;
    UserData = result.userData;
    Token = result.token;
    LoginListeners.Trigger(&LoginListener::OnLogin);
}

void BackendAuth::OnLoginFailure(const std::string& error) {
    BackendLog::Log("Login failed");
    BackendLog::LogError(error);
    LoginListeners.Trigger(&LoginListener::OnLoginFailed);
}
