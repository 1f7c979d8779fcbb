#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "online/backend/BackendAuth.h"

namespace Engine {
class RichText;
}

/// The note under "No connection": why the game cannot reach its server where the reason is one that waiting will not
/// mend (a certificate that is not trusted, an address that would send the keys in the clear), and otherwise that the
/// game tries again.
class ConnectionTroubleNote : public Engine::Component, public BackendAuth::LoginListener {
public:
    static void Describe(Engine::TypeBuilder<ConnectionTroubleNote>& type);

    void OnLogin() override { Show(); }
    void OnLoginFailed() override { Show(); }

    Engine::Ref<Engine::RichText> note;
    std::string retrying = "The game tries again as soon as the network is back.";
    std::string untrusted = "The server's certificate is not trusted, so the game does not connect to it.";
    std::string inTheClear = "The server's address is not secure, so the game sends it nothing.";

private:
    void WhenEnabled() override;
    void WhenDisabled() override;
    void Show();

    bool listening = false;
};
