/*
 * Exposes the two parts that a configured value is looked up by: the item and the id.
 */
#include "foundation/configuration/Configurable.h"

#include "engine/reflection/Reflect.h"

namespace Fodrel {

void Configurable::Describe(Engine::TypeBuilder<Configurable>& type) {
    type.Field("valueConfigurationItem", &Configurable::valueConfigurationItem).Field("id", &Configurable::id);
}

}  // namespace Fodrel
