#pragma once

#include "engine/math/Vector.h"

namespace Engine {

/// A rotation; none by default. Angles are in degrees, and a positive one about z turns anticlockwise on screen.
struct Quaternion {
    static void Describe(TypeBuilder<Quaternion>& type);
    /// Turns about x, then y, then z.
    static Quaternion FromAngles(Vec3 degrees);
    static Quaternion AboutZ(float degrees) { return FromAngles({0, 0, degrees}); }

    Vec3 Angles() const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }

    /// The rotation `first`, followed by this one.
    Quaternion operator*(Quaternion first) const;
    Vec3 operator*(Vec3 vector) const;
    bool operator==(const Quaternion&) const = default;

    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;
};

/// The rotation `t` of the shorter way from `from` to `to`; `t` may leave 0 to 1.
Quaternion Slerp(Quaternion from, Quaternion to, float t);

/// The angle between two rotations, from 0 to 180.
float AngleBetween(Quaternion a, Quaternion b);

}  // namespace Engine
