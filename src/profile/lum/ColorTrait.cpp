/*
 * Computes a sprite's tint from a trait colour and writes it to the renderer, which the node must
 * have.
 */
#include "profile/lum/ColorTrait.h"

#include "engine/graphics/SpriteRenderer.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Lum {

ULVARO_REGISTER(ColorTrait);

void ColorTrait::Describe(Engine::TypeBuilder<ColorTrait>& type) {
    type.Field("name", &ColorTrait::name)
        .Field("multiplier", &ColorTrait::multiplier)
        .Field("overrideAlpha", &ColorTrait::overrideAlpha)
        .Field("alpha", &ColorTrait::alpha);
}

void ColorTrait::SetColor(Engine::Color color) {
    // Starts from the given colour, so repeated calls do not compound the multiplier.
    GetNode().Find<Engine::SpriteRenderer>()->color = Shown(color);
}

Engine::Color ColorTrait::Shown(Engine::Color color) const {
    const Engine::Color shown = color * multiplier;
    // The override replaces the multiplied alpha instead of scaling it.
    return overrideAlpha ? shown.WithAlpha(alpha) : shown;
}

Engine::Color ColorTrait::GetColor() const {
    return GetNode().Find<Engine::SpriteRenderer>()->color;
}

}  // namespace Lum
