#pragma once

#include "engine/math/Vector.h"

namespace Engine {

/// An upright rectangle, from its lower left corner to its upper right one.
struct Area {
    static void Describe(TypeBuilder<Area>& type);

    constexpr Vec2 Size() const { return max - min; }
    constexpr Vec2 Center() const { return (min + max) / 2; }
    /// The point at these fractions of the width and the height.
    constexpr Vec2 At(Vec2 fractions) const { return min + Size() * fractions; }

    constexpr bool Contains(Vec2 point) const {
        return point.x >= min.x && point.x < max.x && point.y >= min.y && point.y < max.y;
    }

    constexpr bool Overlaps(const Area& other) const {
        return other.max.x > min.x && other.min.x < max.x && other.max.y > min.y && other.min.y < max.y;
    }

    bool operator==(const Area&) const = default;

    Vec2 min;
    Vec2 max;
};

}  // namespace Engine
