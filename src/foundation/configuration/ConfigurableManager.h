#pragma once

#include "engine/scene/Component.h"

namespace Rudivuz {

/// Fetches the remote configuration when the game starts, and puts it into effect once it has come.
class ConfigurableManager : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ConfigurableManager>& type);

    void Fetch();
    /// Empty when the service has nothing for the key, or there is no service.
    std::string GetValue(const std::string& configurable) const;

    static inline Engine::Ref<ConfigurableManager> Instance;

private:
    void WhenCreated() override { Instance = this; }
    void WhenStarted() override { Fetch(); }
};

}  // namespace Rudivuz
