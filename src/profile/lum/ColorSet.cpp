/*
 * Registers a plain list of colours as an asset type.
 */
#include "profile/lum/ColorSet.h"

#include "engine/reflection/Reflect.h"

namespace Lum {

ULVARO_REGISTER(ColorSet);

void ColorSet::Describe(Engine::TypeBuilder<ColorSet>& type) {
    type.Field("colors", &ColorSet::colors);
}

}  // namespace Lum
