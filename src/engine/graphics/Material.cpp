/*
 * Registers the material's fields and the blends' names for reflection; the drawing code reads the
 * values themselves.
 */
#include "engine/graphics/Material.h"

#include "engine/reflection/Reflect.h"

namespace Engine {

void Describe(EnumBuilder<Blend>& type) {
    // In the same order as the values of `Blend`.
    type.Names({"Normal", "Additive", "HueFollow", "HueInvert"});
}

ULVARO_REGISTER(Material);

void Material::Describe(TypeBuilder<Material>& type) {
    type.Field("blend", &Material::blend)
        .Field("outlineWidth", &Material::outlineWidth)
        .Field("outlineColor", &Material::outlineColor)
        .Field("shadowOffset", &Material::shadowOffset)
        .Field("shadowColor", &Material::shadowColor);
}

}  // namespace Engine
