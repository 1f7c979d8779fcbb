/*
 * Decides once, when the component is created, whether its node is active on this device.
 */
#include "ui/widgets/PlatformSpecificDisplay.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Collections.h"

ULVARO_REGISTER(PlatformSpecificDisplay);

void PlatformSpecificDisplay::Describe(Engine::TypeBuilder<PlatformSpecificDisplay>& type) {
    type.Field("exclude", &PlatformSpecificDisplay::exclude).Field("platforms", &PlatformSpecificDisplay::platforms);
}

void PlatformSpecificDisplay::WhenCreated() {
    // The comparison flips the result when `exclude` is set. An empty list therefore turns the
    // node off, or leaves it on with `exclude`.
    GetNode().SetActive(Core::Contains(platforms, Engine::Shared<Engine::Device>().platform) != exclude);
}
