#include "app/Services.h"

#include "engine/base/Shared.h"
#include "engine/storage/Preferences.h"
#include "game/match/ForfeitGameDisplay.h"
#include "platform/DataFolder.h"
#include "platform/FileRemoteConfiguration.h"

namespace App {

void ProvideServices(const Platform::DataFolder& dataFolder) {
    Engine::Provide<InputManager::RunningGame>(std::make_shared<MatchBackKey>());
    Engine::Provide<Engine::Preferences>(std::make_shared<Engine::Preferences>(dataFolder.PathOf("save.db")));
    Engine::Provide<Engine::RemoteConfiguration>(
        std::make_shared<Platform::FileRemoteConfiguration>(dataFolder.PathOf("remote.json")));
}

}  // namespace App
