#pragma once

#include "engine/graphics/Graphic.h"
#include "engine/graphics/Sprite.h"

namespace Engine {

/// Shows a sprite, or plain colour without one, in its node's rectangle. A sprite with a border is nine-sliced. On a
/// node without a `Rect` the sprite has its own size and pivot.
class Image : public Graphic {
public:
    /// How `fillAmount` cuts the picture: from the left, from the bottom, or clockwise from the top.
    enum class Fill { None, Horizontal, Vertical, Radial };

    static void Describe(TypeBuilder<Image>& type);

    Area LocalArea() const override;
    void Draw(Painter& painter) override;
    void ReadAhead(const Painter& painter) const override;
    std::uint64_t Look() const override {
        return Mix(Graphic::Look(), sprite.Get(), fill, fillAmount, fillReversed, preserveAspect, borderScale);
    }
    /// Sets `fillAmount`, and counts the change for a renderer at rest, as a bar that fills by itself needs.
    void SetFillAmount(float amount);

    Ref<Sprite> sprite;
    Fill fill = Fill::None;
    float fillAmount = 1;
    /// Fills from the other side, or the other way round.
    bool fillReversed = false;
    /// Fits the sprite inside the rectangle without stretching it.
    bool preserveAspect = false;
    /// Scales the nine-slice border.
    float borderScale = 1;

private:
    /// The fractions of the picture that a bar shows.
    Area FilledPart() const;
    void DrawSliced(Painter& painter, Area area, Color shown, Blend blend) const;
    void DrawRadial(Painter& painter, Area area, const Region& region, Color shown, Blend blend) const;
};

void Describe(EnumBuilder<Image::Fill>& type);

}  // namespace Engine
