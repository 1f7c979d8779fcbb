#pragma once

#include "engine/math/Quaternion.h"

namespace Engine {

/// A map from one space to another, given by where the three axes and the origin land.
struct Affine {
    /// Scales, then rotates, then moves.
    static Affine Of(Vec3 position, Quaternion rotation, Vec3 scale);

    constexpr Vec3 Direction(Vec3 vector) const { return x * vector.x + y * vector.y + z * vector.z; }
    constexpr Vec3 Point(Vec3 point) const { return Direction(point) + origin; }
    /// The way back. A map that flattens space has none, and gives one that sends everything to the origin.
    Affine Inverse() const;

    /// The map `first`, followed by this one.
    constexpr Affine operator*(const Affine& first) const {
        return {Direction(first.x), Direction(first.y), Direction(first.z), Point(first.origin)};
    }

    bool operator==(const Affine&) const = default;

    Vec3 x{1, 0, 0};
    Vec3 y{0, 1, 0};
    Vec3 z{0, 0, 1};
    Vec3 origin;
};

}  // namespace Engine
