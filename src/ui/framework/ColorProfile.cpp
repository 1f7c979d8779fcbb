/*
 * Describes a palette to the content system in two forms, a standalone asset and a `Field`
 * embedded in other content, and looks up the asset's colours by slot. A `Field` builds a full
 * `ColorProfile` on first request and keeps it, so code that takes a palette works with either
 * form.
 */
#include "ui/framework/ColorProfile.h"

#include "engine/graphics/Material.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {

ULVARO_REGISTER(ColorProfile);

// The four colours must stay ahead of the other slots, because `ColorProfileAssign::IsColor`
// accepts everything up to `Contrastor`.
void Describe(Engine::EnumBuilder<ColorProfile::Colors>& type) {
    type.Names({"Color1", "Color2", "Color3", "Contrastor", "Gradient", "Hue", "FontMaterial"});
}

void ColorProfile::Field::Describe(Engine::TypeBuilder<Field>& type) {
    type.Field("light", &Field::light)
        .Field("normal", &Field::normal)
        .Field("dark", &Field::dark)
        .Field("contrastor", &Field::contrastor)
        .Field("particleGradient", &Field::particleGradient)
        .Field("hue", &Field::hue)
        .Field("fontMaterial", &Field::fontMaterial);
}

const ColorProfile& ColorProfile::Field::GetColorProfile() const {
    if (!colorProfile) {
        // A `Field` copied after this point shares the same palette, since the pointer is copied
        // along with the values.
        colorProfile = std::make_shared<ColorProfile>();
        colorProfile->color1 = light;
        colorProfile->color2 = normal;
        colorProfile->color3 = dark;
        colorProfile->contrastor = contrastor;
        colorProfile->particleGradient = particleGradient;
        colorProfile->hue = hue;
        colorProfile->fontMaterial = fontMaterial;
    }
    return *colorProfile;
}

void ColorProfile::Describe(Engine::TypeBuilder<ColorProfile>& type) {
    type.Base<Asset>()
        .Field("color1", &ColorProfile::color1)
        .Field("color2", &ColorProfile::color2)
        .Field("color3", &ColorProfile::color3)
        .Field("contrastor", &ColorProfile::contrastor)
        .Field("particleGradient", &ColorProfile::particleGradient)
        .Field("hue", &ColorProfile::hue)
        .Field("fontMaterial", &ColorProfile::fontMaterial);
}

Engine::Color ColorProfile::GetColorOf(Colors slot) const {
    switch (slot) {
        case Colors::Color1: return color1;
        case Colors::Color2: return color2;
        case Colors::Color3: return color3;
        case Colors::Contrastor: return contrastor;
        // Gradient, hue and font material end up here. They are not plain colours, and callers
        // read them from their own fields.
        default: return Engine::kClear;
    }
}

}  // namespace Tamsel
