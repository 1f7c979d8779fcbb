/*
 * Lists the two corners of an area for reflection, `min` before `max`.
 */
#include "engine/math/Area.h"

#include "engine/reflection/Reflect.h"

namespace Engine {

void Area::Describe(TypeBuilder<Area>& type) {
    type.Field("min", &Area::min).Field("max", &Area::max);
}

}  // namespace Engine
