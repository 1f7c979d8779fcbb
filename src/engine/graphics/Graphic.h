#pragma once

#include "engine/graphics/Drawable.h"
#include "engine/graphics/Material.h"
#include "engine/math/Area.h"

namespace Engine {

/// A widget that shows something in its node's rectangle. It is drawn in its colour multiplied by a tint, whose colour
/// and alpha can each be faded on unscaled time.
class Graphic : public Drawable {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    /// A new fade takes over from where the last has come; 0 seconds means at once.
    void FadeColor(Color target, float seconds) { tintColor.Start(target, seconds); }
    void FadeAlpha(float target, float seconds) { tintAlpha.Start(kWhite.WithAlpha(target), seconds); }
    Color Tint() const { return tintColor.Now().WithAlpha(tintAlpha.Now().a); }

    /// In the node's own space.
    virtual Area LocalArea() const;
    std::uint64_t Look() const override;

    Color color;
    Ref<Material> material;
    /// Whether the pointer can hit it.
    bool hitTarget = false;

private:
    struct Fade {
        void Start(Color target, float seconds);
        Color Now() const;

        Color from;
        Color to;
        double start = 0;
        float length = 0;
    };

    Fade tintColor;
    Fade tintAlpha;
};

/// Fades everything at and below its node.
class CanvasGroup : public Drawable {
public:
    static void Describe(TypeBuilder<CanvasGroup>& type);

    CanvasGroup() : Drawable(Role::Fade) {}
    std::uint64_t Look() const override { return Mix(kLookSeed, alpha); }

    float alpha = 1;
    /// Off, the pointer passes through everything below.
    bool hitTarget = true;
};

/// Clips the node's children to the shape of the graphic beside it or, without one, to the node's rectangle.
class Mask : public Drawable {
public:
    static void Describe(TypeBuilder<Mask>& type);

    Mask() : Drawable(Role::Mask) {}
    std::uint64_t Look() const override { return Mix(kLookSeed, showGraphic); }

    bool showGraphic = true;
};

}  // namespace Engine
