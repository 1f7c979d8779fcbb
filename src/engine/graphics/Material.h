#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Engine {

/// How a picture's pixels meet its colour and the screen. The two hue blends colour a grey picture while keeping its
/// lights and darks, the second with these swapped.
enum class Blend { Normal, Additive, HueFollow, HueInvert };

void Describe(EnumBuilder<Blend>& type);

/// A named way to draw: a blend for pictures, and an outline and shadow for text.
class Material : public Asset {
public:
    static void Describe(TypeBuilder<Material>& type);

    Blend blend = Blend::Normal;
    /// These two are in fractions of the text's size.
    float outlineWidth = 0;
    Vec2 shadowOffset;
    Color outlineColor = kBlack;
    Color shadowColor = kClear;
};

}  // namespace Engine
