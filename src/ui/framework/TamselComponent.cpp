/*
 * Registers the shared base, which adds no reflected fields of its own.
 */
#include "ui/framework/TamselComponent.h"

#include "engine/reflection/Reflect.h"

namespace Tamsel {

ULVARO_REGISTER(TamselComponent);

void TamselComponent::Describe(Engine::TypeBuilder<TamselComponent>& type) {
    type.Base<Component>();
}

}  // namespace Tamsel
