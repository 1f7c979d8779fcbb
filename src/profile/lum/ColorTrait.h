#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace Lum {

/// Tints the sprite on its node with the colour of a trait.
class ColorTrait : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ColorTrait>& type);

    const std::string& TraitName() const { return name; }
    void SetColor(Engine::Color color);
    /// What the sprite shows for that colour of the trait.
    Engine::Color Shown(Engine::Color color) const;
    /// The sprite's colour, which includes the multiplier.
    Engine::Color GetColor() const;

private:
    std::string name;
    Engine::Color multiplier;
    bool overrideAlpha = false;
    float alpha = 0;
};

}  // namespace Lum
