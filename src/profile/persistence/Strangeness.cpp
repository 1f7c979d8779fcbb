/*
 * Keeps the device marker under one key of the preference store and compares other markers with
 * it.
 */
#include "profile/persistence/Strangeness.h"

#include "engine/base/Shared.h"
#include "engine/storage/Preferences.h"
#include "foundation/core/RandomChoice.h"

namespace Cassette {

std::string Strangeness::StrangenessValue() {
    Engine::Preferences& store = Engine::Shared<Engine::Preferences>();
    if (std::optional<std::string> value = store.Get(strangenessKey))
        return *value;
    std::string value = Core::RandomString(kLength);
    store.Set(strangenessKey, value);
    // Flushed at once, since a save may carry the marker from now on; were it lost, this device
    // would find its own saves strange.
    store.Flush();
    return value;
}

void Strangeness::SetStrangenessValue(const std::string& value) {
    Engine::Preferences& store = Engine::Shared<Engine::Preferences>();
    store.Set(strangenessKey, value);
    store.Flush();
}

bool Strangeness::IsDeviceStrange(const std::optional<std::string>& oldStrangenessValue) {
    if (!oldStrangenessValue)
        return false;
    // Read straight from the store, because StrangenessValue would make a marker here.
    const std::optional<std::string> own = Engine::Shared<Engine::Preferences>().Get(strangenessKey);
    return !own || *own != *oldStrangenessValue;
}

}  // namespace Cassette
