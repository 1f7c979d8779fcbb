#pragma once

#include <mutex>
#include <string>

#include "engine/base/Listeners.h"
#include "foundation/core/Promise.h"
#include "online/services/MultiplayerCredentials.h"

/// What the multiplayer package knows of the local user: the id that the realtime service gave this link, and the
/// credential operations that the game services call. A back end supplies the operations; the realtime one signs in
/// by its connection alone and can do nothing with a credential.
class PlexoAuth : public MultiplayerCredentials {
public:
    using CredentialProvider = MultiplayerCredentials::Provider;

    class TokenUpdatedListener {
    public:
        virtual ~TokenUpdatedListener() = default;
        virtual void OnTokenUpdated(const std::string& token) = 0;
    };

    virtual Core::Net::Promise<> SignIn() = 0;

    /// Empty until the service has reported the connection. Any thread.
    std::string UID() const;
    /// Set by the realtime client when the service reports the connection, on its thread.
    void SetUid(std::string id);
    std::string SelfId() const override { return UID(); }
    void SetDeprecated(const std::string& userId) override;

    /// Main thread only.
    void AddTokenUpdatedListener(Engine::Ref<TokenUpdatedListener> listener) { tokenListeners.Add(listener); }
    void RemoveTokenUpdatedListener(Engine::Ref<TokenUpdatedListener> listener) { tokenListeners.Remove(listener); }
    void TriggerTokenUpdatedListeners(const std::string& token);

private:
    mutable std::mutex mutex;
    std::string uid;
    Engine::Listeners<TokenUpdatedListener> tokenListeners;
};

/// The realtime binding's authentication: signing in is the connection itself, and no credential can be linked, used,
/// unlinked or disposed of; each of those throws at once and changes nothing.
class RealtimePlexoAuth final : public PlexoAuth {
public:
    Core::Net::Promise<> SignIn() override { return Core::Net::Promise<>::Instant(); }
    void AwaitCredentials(CredentialProvider& /*provider*/) override {}
    void LinkCredentials(const Credential& credential, Done done) override;
    void UnlinkCredentials(const std::string& providerId) override;
    void UseCredentials(const Credential& credential) override;
    void DisposeCredential(const Credential& credential, const std::string& providerId, Done done) override;
};
