/*
 * Provides the plane and space vectors that the other maths types are built on. They are plain
 * values: operators return new vectors, and the compound ones assign the result of the matching
 * binary operator. The free functions add the products that rotations and maps need, and a
 * distance for either kind. Comparison is exact, with no tolerance for rounding.
 */
#pragma once

#include "engine/math/Scalar.h"
#include "engine/reflection/Forward.h"

namespace Engine {

/// A point or direction in the plane; y grows upward. Vectors multiply member by member.
struct Vec2 {
    // Declared with only a forward-declared builder, so that including this header does not pull
    // in the reflection templates.
    static void Describe(TypeBuilder<Vec2>& type);

    float Length() const { return std::sqrt(x * x + y * y); }
    // A zero vector has no direction and stays zero; dividing it by its length would give NaN.
    Vec2 Normalized() const { return Length() > 0 ? *this / Length() : Vec2{}; }

    // Axis 0 is x, and every other index gives y without a range check.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(Vec2 other) const { return {x * other.x, y * other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // The divisor is not checked, so a caller rules out 0 first, as `Normalized` does.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { return *this = *this + other; }
    constexpr Vec2& operator-=(Vec2 other) { return *this = *this - other; }
    constexpr Vec2& operator*=(float factor) { return *this = *this * factor; }
    bool operator==(const Vec2&) const = default;

    float x = 0;
    float y = 0;
};

/// A point, direction or scale in space. Vectors multiply member by member.
struct Vec3 {
    static void Describe(TypeBuilder<Vec3>& type);
    // Lifts a flat vector into space at depth `z`; `XY` is the way back and drops the depth.
    static constexpr Vec3 Of(Vec2 flat, float z = 0) { return {flat.x, flat.y, z}; }
    static constexpr Vec3 All(float value) { return {value, value, value}; }

    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 Normalized() const { return Length() > 0 ? *this / Length() : Vec3{}; }

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator+(Vec3 other) const { return {x + other.x, y + other.y, z + other.z}; }
    constexpr Vec3 operator-(Vec3 other) const { return {x - other.x, y - other.y, z - other.z}; }
    constexpr Vec3 operator*(Vec3 other) const { return {x * other.x, y * other.y, z * other.z}; }
    constexpr Vec3 operator*(float factor) const { return {x * factor, y * factor, z * factor}; }
    constexpr Vec3 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    constexpr Vec3& operator+=(Vec3 other) { return *this = *this + other; }
    constexpr Vec3& operator-=(Vec3 other) { return *this = *this - other; }
    constexpr Vec3& operator*=(float factor) { return *this = *this * factor; }
    bool operator==(const Vec3&) const = default;

    float x = 0;
    float y = 0;
    float z = 0;
};

// Gives 0 for perpendicular vectors, and the squared length when both are the same.
constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Perpendicular to both, and swapping the arguments flips its sign: (1, 0, 0) with (0, 1, 0) gives
// (0, 0, 1). It is zero for parallel vectors, which is how `Affine::Inverse` comes to see a
// flattened map.
constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Works for any type with a subtraction whose result has `Length`, so both arguments must be the
// same kind of vector.
template <class Vector>
float Distance(Vector a, Vector b) {
    return (a - b).Length();
}

}  // namespace Engine
