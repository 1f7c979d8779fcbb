/*
 * Exposes the name and the colour to reflection, also for types that build on this one.
 */
#include "profile/lum/TraitValue.h"

#include "engine/reflection/Reflect.h"

namespace Lum {

void TraitValue::Describe(Engine::TypeBuilder<TraitValue>& type) {
    type.Field("name", &TraitValue::name).Field("color", &TraitValue::color);
}

}  // namespace Lum
