#include "app/Services.h"

#include "app/Application.h"
#include "net/BackendClient.h"
#include "net/CurlHttpClient.h"

#include "engine/base/Shared.h"
#include "engine/storage/Preferences.h"
#include "game/match/ForfeitGameDisplay.h"
#include "platform/DataFolder.h"
#include "platform/FileRemoteConfiguration.h"

namespace App {

void ProvideServices(const Platform::DataFolder& dataFolder, const Options& options) {
    Engine::Provide<InputManager::RunningGame>(std::make_shared<MatchBackKey>());
    Engine::Provide<Engine::Preferences>(std::make_shared<Engine::Preferences>(dataFolder.PathOf("save.db")));
    Engine::Provide<Engine::RemoteConfiguration>(
        std::make_shared<Platform::FileRemoteConfiguration>(dataFolder.PathOf("remote.json")));
    if (!options.server.empty()) {
        const auto http = std::make_shared<Net::CurlHttpClient>();
        Engine::Provide<Engine::HttpClient>(http);
        Engine::Provide<Engine::BackendService>(std::make_shared<Net::BackendClient>(http, options.server));
    }
}

}  // namespace App
