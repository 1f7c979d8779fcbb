#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/Area.h"
#include "engine/math/Color.h"

namespace Core {

template <class T>
struct MinMax {
    T min{};
    T max{};
};

/// A box, by its centre and half its size.
struct Bounds {
    Engine::Vec3 center;
    Engine::Vec3 extents;
};

/// Where to cut a rectangle: a float is a fraction of its size, and an integer a distance in from the edge meant.
class Cut {
public:
    Cut(float fraction) : amount(fraction), isFraction(true) {}
    Cut(int pixels) : amount(static_cast<float>(pixels)) {}

    float AsMin(Engine::Vec2 range) const {
        return isFraction ? std::lerp(range.x, range.y, amount) : range.x + amount;
    }
    float AsMax(Engine::Vec2 range) const {
        return isFraction ? std::lerp(range.x, range.y, amount) : range.y - amount;
    }

private:
    float amount;
    bool isFraction = false;
};

/// The band between two cuts, in y or in x.
Engine::Area ClipV(Engine::Area rect, Cut min, Cut max);
Engine::Area ClipH(Engine::Area rect, Cut min, Cut max);

// Bands of a given height or width, which begin or end at a fraction or at a distance from the edge.
Engine::Area SubV(Engine::Area rect, float min, int height);
Engine::Area SubV(Engine::Area rect, int height, float max);
Engine::Area SubVMin(Engine::Area rect, Cut min, int height);
Engine::Area SubVMax(Engine::Area rect, int height, Cut max);
Engine::Area SubH(Engine::Area rect, float min, int width);
Engine::Area SubH(Engine::Area rect, int width, float max);
Engine::Area SubHMin(Engine::Area rect, Cut min, int width);
Engine::Area SubHMax(Engine::Area rect, int width, Cut max);

constexpr Engine::Area RectAround(Engine::Vec2 position, Engine::Vec2 size) {
    return {position - size / 2, position + size / 2};
}

constexpr Engine::Vec2 GetXRange(Engine::Area rect) {
    return {rect.min.x, rect.max.x};
}

constexpr Engine::Vec2 GetYRange(Engine::Area rect) {
    return {rect.min.y, rect.max.y};
}

constexpr Engine::Color WithAlpha(Engine::Color color, float alpha) {
    return color.WithAlpha(alpha);
}

constexpr Engine::Color WithAlpha(Engine::Color color, Engine::Color alpha) {
    return color.WithAlpha(alpha.a);
}

constexpr Engine::Vec3 WithX(Engine::Vec3 vector, float x) {
    return {x, vector.y, vector.z};
}

constexpr Engine::Vec3 WithY(Engine::Vec3 vector, float y) {
    return {vector.x, y, vector.z};
}

constexpr Engine::Vec3 WithZ(Engine::Vec3 vector, float z) {
    return {vector.x, vector.y, z};
}

/// Member by member, giving 0 where the divisor is 0.
Engine::Vec3 Divide(Engine::Vec3 dividend, Engine::Vec3 divisor);
/// Member by member, without that care.
Engine::Vec2 Divide(Engine::Vec2 dividend, Engine::Vec2 divisor);

/// Lower left, upper right, lower right, upper left.
std::array<Engine::Vec3, 4> GetCorners(const Bounds& bounds);
std::array<Engine::Vec3, 4> GetCorners(Engine::Area rect);

// What encloses nothing is all zeros.
MinMax<Engine::Vec3> GetBounds(std::span<const Engine::Vec3> vectors);
Engine::Area GetRect(const MinMax<Engine::Vec3>& minMax);
Engine::Area GetRect(const std::vector<Bounds>& boundsList);
Engine::Area GetEnclosingRect(const std::vector<Engine::Area>& rects);

}  // namespace Core
