#pragma once

#include <memory>

#include "engine/animation/ParticleColor.h"
#include "engine/content/Asset.h"
#include "ui/framework/Hue.h"

namespace Engine {
class Material;
}

namespace Tamsel {

/// A named palette. `ColorProfileAssign` components apply its slots, so that one display can show a stone, a powerup
/// or a challenger in its own colours.
class ColorProfile : public Engine::Asset {
public:
    enum class Colors { Color1, Color2, Color3, Contrastor, Gradient, Hue, FontMaterial };

    /// A palette written in place in other content.
    struct Field {
        static void Describe(Engine::TypeBuilder<Field>& type);

        /// Made on first use, so later changes to the fields do not reach it.
        const ColorProfile& GetColorProfile() const;
        operator const ColorProfile&() const { return GetColorProfile(); }

        Engine::Color light;
        Engine::Color normal{0.75f, 0.75f, 0.75f, 1.5f};
        Engine::Color dark{0.5f, 0.5f, 0.5f, 1};
        Engine::Color contrastor = Engine::kBlack;
        Engine::ParticleColor particleGradient;
        Hue hue;
        Engine::Ref<Engine::Material> fontMaterial;

    private:
        mutable std::shared_ptr<ColorProfile> colorProfile;
    };

    static void Describe(Engine::TypeBuilder<ColorProfile>& type);

    /// Clear for a slot that is no colour.
    Engine::Color GetColorOf(Colors slot) const;

    Engine::Color color1;
    Engine::Color color2;
    Engine::Color color3;
    Engine::Color contrastor;
    Engine::ParticleColor particleGradient;
    Hue hue;
    Engine::Ref<Engine::Material> fontMaterial;
};

void Describe(Engine::EnumBuilder<ColorProfile::Colors>& type);

}  // namespace Tamsel
