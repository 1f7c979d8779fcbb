#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "online/backend/BackendAuth.h"

/// Refuses a build older than the least version that the backend's title data names, once each run after the login.
class BackendClientVersionChecker : public Engine::Component, public BackendAuth::LoginListener {
public:
    struct UpdatedClientConfirmedListener {
        virtual ~UpdatedClientConfirmedListener() = default;
        virtual void OnUpdatedClientConfirmed() = 0;
        virtual void OnNotUpdatedClientConfirmed() = 0;
    };

    static constexpr std::string_view kMinVersionKey = "minVersionAndroid";

    static void Describe(Engine::TypeBuilder<BackendClientVersionChecker>& type);

    void OnLogin() override { ConfirmUpdatedClient(); }
    void OnLoginFailed() override {}

    void ConfirmUpdatedClient();
    void CheckIsClientUpdated(const std::string& minVersion);
    /// Nothing calls it.
    void ClientNotUpdated();

    /// Empty where a part neither reads as a 32-bit number nor has a first character.
    static std::optional<std::vector<int>> SplitVersion(const std::string& version);
    static int CompareVersionSplits(const std::vector<int>& a, const std::vector<int>& b);
    /// Empty where either version does not split.
    static std::optional<bool> IsClientUpdated(const std::string& version, const std::string& minVersion);

    void AddUpdatedClientConfirmedListener(Engine::Ref<UpdatedClientConfirmedListener> listener) {
        UpdatedClientConfirmedListeners.Add(listener);
    }
    void RemoveUpdatedClientConfirmedListener(Engine::Ref<UpdatedClientConfirmedListener> listener) {
        UpdatedClientConfirmedListeners.Remove(listener);
    }

    Engine::Listeners<UpdatedClientConfirmedListener> UpdatedClientConfirmedListeners;

private:
    void WhenCreated() override;
    void ClientUpdated();
};
