#pragma once

#include <memory>

#include "foundation/core/Manager.h"

class BackendAuth;
class BackendClientVersionChecker;
class BackendPlayer;
class BackendTime;

/// Holds the pieces of the backend: the login, the version gate and the server's clock.
class BackendManager : public Manager<BackendManager> {
public:
    static void Describe(Engine::TypeBuilder<BackendManager>& type);

    /// Takes the pieces below it. It does not register itself: `Instance` finds it in the scene.
    void Initialize() override;
    /// Logs in unless it has this run.
    void Connect();

    Engine::Ref<BackendAuth> Auth;
    Engine::Ref<BackendClientVersionChecker> VersionChecker;
    Engine::Ref<BackendTime> Time;
    std::shared_ptr<BackendPlayer> Player;
};
