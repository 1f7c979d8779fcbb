#pragma once

#include <functional>
#include <string>

/// The multiplayer package's authentication, as far as the game services hand it credentials: a credential built from
/// a server auth code, which it may use to sign in, link to its current account, or dispose of. Where the package is
/// provided (`Engine::Provide`), the game services talk to it; a binding that cannot do an operation throws.
class MultiplayerCredentials {
public:
    /// A game-services credential. Its code is a secret: it goes to the package alone.
    struct Credential {
        std::string serverAuthCode;
    };

    /// Hands over a credential when the package asks for one.
    class Provider {
    public:
        virtual ~Provider() = default;
        virtual void GetNewCredential() = 0;
    };

    using Done = std::function<void(bool succeeded)>;

    /// The provider id that names game-services credentials.
    static constexpr const char* kProviderId = "gameservices";

    virtual ~MultiplayerCredentials() = default;

    virtual void AwaitCredentials(Provider& provider) = 0;
    virtual void UseCredentials(const Credential& credential) = 0;
    virtual void LinkCredentials(const Credential& credential, Done done) = 0;
    virtual void DisposeCredential(const Credential& credential, const std::string& providerId, Done done) = 0;
    virtual void UnlinkCredentials(const std::string& providerId) = 0;
    /// The package player's own user id.
    virtual std::string SelfId() const = 0;
    /// Marks a user id of the package player as no longer in use.
    virtual void SetDeprecated(const std::string& userId) = 0;
};
