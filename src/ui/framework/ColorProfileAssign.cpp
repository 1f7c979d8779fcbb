/*
 * Recolours what a node displays by writing palette values into its images, particle systems and
 * rich texts. The static methods find the assigners under a root and hand each one the value, and
 * a single value has an effect only where the assigner's slot is of that kind.
 * `AssignColorProfile` heeds `local`, while the methods for a colour, hue or gradient choose their
 * nodes through `Reach`. Values overwrite what was there, so the last assignment counts.
 */
#include "ui/framework/ColorProfileAssign.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {

using Engine::Color;
using Engine::Image;
using Engine::Include;
using Engine::Node;
using Engine::ParticleColor;
using Engine::ParticleSystem;

namespace {

template <class T>
std::vector<Engine::Ref<T>> Gather(const Node& node, bool local) {
    return local ? node.FindAll<T>() : node.FindAllBelow<T>();
}

void Paint(Image& image, Color color, bool keepAlpha) {
    image.color = keepAlpha ? color.WithAlpha(image.color.a) : color;
}

void Paint(ParticleSystem& system, const ParticleColor& color, bool keepAlpha) {
    // Keeping the alpha costs the gradient: its `Single` colour is taken and given the alpha of
    // the present start colour.
    system.SetStartColor(keepAlpha ? ParticleColor(color.Single().WithAlpha(system.StartColor().Single().a)) : color);
}

}  // namespace

ULVARO_REGISTER(ColorProfileAssign);

void ColorProfileAssign::Describe(Engine::TypeBuilder<ColorProfileAssign>& type) {
    type.Base<TamselComponent>()
        .Field("color", &ColorProfileAssign::color)
        .Field("multiply", &ColorProfileAssign::multiply)
        .Field("keepAlpha", &ColorProfileAssign::keepAlpha)
        .Field("local", &ColorProfileAssign::local);
}

void ColorProfileAssign::AssignAllComponents(const Node& root, const ColorProfile& colorProfile, Include include) {
    for (const auto& assigner : root.FindAllBelow<ColorProfileAssign>(include)) {
        assigner->AssignColorProfile(colorProfile);
    }
}

void ColorProfileAssign::AssignAllComponents(const Node& root, Color newColor, Include include) {
    for (const auto& assigner : root.FindAllBelow<ColorProfileAssign>(include)) {
        // Passing true overrides each assigner's own `keepAlpha`, so an image at alpha 0.4 stays
        // at 0.4 whatever the new colour brings.
        assigner->AssignColor(newColor, true);
    }
}

void ColorProfileAssign::AssignAllComponents(const Node& root, const Hue& newHue, Include include) {
    for (const auto& assigner : root.FindAllBelow<ColorProfileAssign>(include)) {
        assigner->AssignHue(newHue);
    }
}

void ColorProfileAssign::AssignAllComponents(const Node& root, Engine::Ref<Engine::Material> material,
                                             Include include) {
    for (const auto& assigner : root.FindAllBelow<ColorProfileAssign>(include)) {
        assigner->AssignFontMaterial(material);
    }
}

void ColorProfileAssign::AssignColorProfile(const ColorProfile& colorProfile) {
    for (const auto& image : Gather<Image>(GetNode(), local)) {
        if (IsColor()) {
            // The product is formed before the alpha is chosen, so with `keepAlpha` the alpha of
            // `multiply` has no effect.
            Paint(*image, colorProfile.GetColorOf(color) * multiply, keepAlpha);
        } else if (IsHue()) {
            colorProfile.hue.Apply(*image, multiply);
        }
    }
    for (const auto& system : Gather<ParticleSystem>(GetNode(), local)) {
        if (IsColor()) {
            Paint(*system, ParticleColor(colorProfile.GetColorOf(color)), keepAlpha);
        } else if (IsGradient()) {
            Paint(*system, colorProfile.particleGradient, keepAlpha);
        }
    }
    // Child nodes are left alone even when `local` is false. A profile without a font material
    // sets the texts' material to null.
    for (const auto& text : GetNode().FindAll<Engine::RichText>()) {
        text->material = colorProfile.fontMaterial;
    }
}

void ColorProfileAssign::AssignColor(Color newColor, bool skipAlpha) {
    if (!IsColor()) {
        return;
    }
    // The colour goes on as given: `multiply` plays no part here, unlike in `AssignColorProfile`.
    for (const auto& image : GetNode().FindAllBelow<Image>(Reach())) {
        Paint(*image, newColor, skipAlpha);
    }
    for (const auto& system : GetNode().FindAllBelow<ParticleSystem>(Reach())) {
        Paint(*system, ParticleColor(newColor), skipAlpha);
    }
}

void ColorProfileAssign::AssignHue(const Hue& newHue) {
    if (IsHue()) {
        for (const auto& image : GetNode().FindAllBelow<Image>(Reach())) {
            // The tint goes into a temporary hue, since the same `newHue` may be handed to further
            // assigners that have a different `multiply`.
            Hue{newHue.color * multiply, newHue.type}.Apply(*image);
        }
    }
}

void ColorProfileAssign::AssignGradient(const ParticleColor& gradient) {
    if (IsGradient()) {
        for (const auto& system : GetNode().FindAllBelow<ParticleSystem>(Reach())) {
            // Set directly and not through `Paint`, so the gradient arrives whole and `keepAlpha`
            // is not consulted.
            system->SetStartColor(gradient);
        }
    }
}

void ColorProfileAssign::AssignFontMaterial(Engine::Ref<Engine::Material> material) {
    if (IsFontMaterial()) {
        for (const auto& text : GetNode().FindAll<Engine::RichText>()) {
            text->material = material;
        }
    }
}

Include ColorProfileAssign::Reach() const {
    // Below an inactive node nothing is active in the scene, and a search for active nodes would
    // come back empty. When the node is on screen, hidden children are skipped and keep their
    // earlier look.
    return GetNode().IsActiveInScene() ? Include::ActiveOnly : Include::Inactive;
}

}  // namespace Tamsel
