/*
 * Registers a component that describes no fields or methods to reflection.
 */
#include "engine/widgets/PointerTrigger.h"

#include "engine/reflection/Reflect.h"

namespace Engine {

ULVARO_REGISTER(PointerTrigger);

void PointerTrigger::Describe(TypeBuilder<PointerTrigger>& /*type*/) {}

}  // namespace Engine
