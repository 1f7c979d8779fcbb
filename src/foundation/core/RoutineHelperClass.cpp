#include "foundation/core/RoutineHelperClass.h"

#include "engine/reflection/Reflect.h"

namespace Core {

ULVARO_REGISTER(RoutineHelperClass);

void RoutineHelperClass::Describe(Engine::TypeBuilder<RoutineHelperClass>& /*type*/) {}

}  // namespace Core
