/*
 * Tints an image by setting its colour and giving it the scene's material for the hue's type,
 * which Apply gets from HueMaterials.
 */
#include "ui/framework/Hue.h"

#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {

const Hue Hue::white;

ULVARO_REGISTER(HueMaterials);

void Describe(Engine::EnumBuilder<Hue::Type>& type) {
    type.Names({"Follow", "Invert"});
}

void Hue::Describe(Engine::TypeBuilder<Hue>& type) {
    type.Field("color", &Hue::color).Field("type", &Hue::type);
}

void Hue::Apply(Engine::Image& image, Engine::Color multiply) const {
    // Checked before the image is touched, so that without a material it keeps both its old colour
    // and its old material.
    if (const auto material = HueMaterials::GetMaterial(type)) {
        // The alpha is read back from the image, so repeated calls build up: 0.8 with a `multiply`
        // alpha of 0.5 becomes 0.4, then 0.2.
        image.color = color.WithAlpha(image.color.a) * multiply;
        image.material = material;
    }
}

void HueMaterials::Describe(Engine::TypeBuilder<HueMaterials>& type) {
    type.Base<Component>()
        .Field("followMaterial", &HueMaterials::followMaterial)
        .Field("invertMaterial", &HueMaterials::invertMaterial);
}

Engine::Ref<Engine::Material> HueMaterials::GetMaterial(Hue::Type type) {
    if (!Instance) {
        return nullptr;
    }
    return type == Hue::Type::Invert ? Instance->invertMaterial : Instance->followMaterial;
}

}  // namespace Tamsel
