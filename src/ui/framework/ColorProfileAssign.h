#pragma once

#include "engine/scene/Node.h"
#include "ui/framework/ColorProfile.h"
#include "ui/framework/TamselComponent.h"

namespace Tamsel {

/// Applies one slot of a `ColorProfile` to the images, particle systems and rich texts of its node, or of its subtree.
class ColorProfileAssign : public TamselComponent {
public:
    static void Describe(Engine::TypeBuilder<ColorProfileAssign>& type);

    /// These hand the value to every assigner at or below `root`. A plain colour leaves every alpha as it is.
    static void AssignAllComponents(const Engine::Node& root, const ColorProfile& colorProfile,
                                    Engine::Include include = Engine::Include::ActiveOnly);
    static void AssignAllComponents(const Engine::Node& root, Engine::Color newColor,
                                    Engine::Include include = Engine::Include::ActiveOnly);
    static void AssignAllComponents(const Engine::Node& root, const Hue& newHue,
                                    Engine::Include include = Engine::Include::ActiveOnly);
    static void AssignAllComponents(const Engine::Node& root, Engine::Ref<Engine::Material> material,
                                    Engine::Include include = Engine::Include::ActiveOnly);

    bool IsColor() const { return color <= ColorProfile::Colors::Contrastor; }
    bool IsGradient() const { return color == ColorProfile::Colors::Gradient; }
    bool IsHue() const { return color == ColorProfile::Colors::Hue; }
    bool IsFontMaterial() const { return color == ColorProfile::Colors::FontMaterial; }

    /// The node's own rich texts take the profile's material, whatever the slot.
    void AssignColorProfile(const ColorProfile& colorProfile);

    /// Each of these acts only for its kind of slot, and the first three on the whole subtree even when `local`.
    void AssignColor(Engine::Color newColor, bool skipAlpha);
    void AssignHue(const Hue& newHue);
    void AssignGradient(const Engine::ParticleColor& gradient);
    void AssignFontMaterial(Engine::Ref<Engine::Material> material);

private:
    /// An assigner that is off screen has no active nodes to tell apart, so it reaches them all.
    Engine::Include Reach() const;

    ColorProfile::Colors color = ColorProfile::Colors::Color1;
    /// For images only.
    Engine::Color multiply;
    bool keepAlpha = false;
    bool local = true;
};

}  // namespace Tamsel
