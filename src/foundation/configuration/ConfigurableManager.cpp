/*
 * Links the game to the remote configuration service: one method starts a fetch and activates its
 * result, the other reads a single key as text, and both look the service up on each call.
 */
#include "foundation/configuration/ConfigurableManager.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/RemoteConfiguration.h"
#include "foundation/core/Promise.h"

namespace Rudivuz {

ULVARO_REGISTER(ConfigurableManager);

void ConfigurableManager::Describe(Engine::TypeBuilder<ConfigurableManager>& /*type*/) {}

void ConfigurableManager::Fetch() {
    if (auto* service = Engine::Provided<Engine::RemoteConfiguration>()) {
        // Activation has to wait for the fetch, so it runs in the continuation, which captures
        // nothing and looks the service up again.
        Core::Net::ToPromise(service->Fetch()).Then([] {
            Engine::Provided<Engine::RemoteConfiguration>()->Activate();
        });
    }
}

std::string ConfigurableManager::GetValue(const std::string& configurable) const {
    const auto* service = Engine::Provided<Engine::RemoteConfiguration>();
    return service != nullptr ? service->GetValue(configurable) : "";
}

}  // namespace Rudivuz
