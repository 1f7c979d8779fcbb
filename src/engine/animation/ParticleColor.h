#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace Engine {

/// One colour, or a gradient through several that are evenly spaced. Content gives them in one text:
/// `"#FFE680 #FF9F1C"`. Without any it is white.
struct ParticleColor {
    static void Describe(TypeBuilder<ParticleColor>& type);

    ParticleColor() = default;
    explicit ParticleColor(Color color) : colors{color} {}
    ParticleColor(Color from, Color to) : colors{from, to} {}

    /// The first colour.
    Color Single() const { return colors.empty() ? kWhite : colors.front(); }
    /// The colour at `t`, from 0 to 1.
    Color Evaluate(float t) const;
    bool operator==(const ParticleColor&) const = default;

    std::vector<Color> colors;
    /// The colours are not blended, as for confetti.
    bool stepped = false;
};

}  // namespace Engine
