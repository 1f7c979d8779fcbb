/*
 * Gathers the backend's pieces from the nodes below and starts the login on Connect.
 */
#include "online/backend/BackendManager.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "online/backend/BackendAuth.h"
#include "online/backend/BackendClientVersionChecker.h"
#include "online/backend/BackendPlayer.h"
#include "online/backend/BackendTime.h"

ULVARO_REGISTER(BackendManager);

void BackendManager::Describe(Engine::TypeBuilder<BackendManager>& type) {
    type.Base<ManagerBase>().Method("Connect", &BackendManager::Connect);
}

void BackendManager::Initialize() {
    Auth = GetNode().FindBelow<BackendAuth>();
    VersionChecker = GetNode().FindBelow<BackendClientVersionChecker>();
    Time = GetNode().FindBelow<BackendTime>();
    // Must follow the search for Auth, since the player takes that reference at construction.
    Player = std::make_shared<BackendPlayer>(Auth);
}

void BackendManager::Connect() {
    // Does nothing without a BackendAuth below or after a login.
    if (Auth && !Auth->IsLoggedIn)
        Auth->LoginWithDeviceID();
}
