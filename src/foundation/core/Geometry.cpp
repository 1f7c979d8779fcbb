/*
 * Cuts rectangles into bands and finds what encloses a set of shapes. The band functions resolve a
 * Cut against the rectangle's range on one axis and leave the other axis untouched. Enclosing goes
 * by stages: shapes become corner points, the points become a minimum and maximum, and those lose
 * their z to become a rectangle.
 */
#include "foundation/core/Geometry.h"

#include <algorithm>

#include "foundation/core/DebugText.h"

namespace Core {
namespace {

using Engine::Area;
using Engine::Vec2;
using Engine::Vec3;

// Works for any shape that has a GetCorners overload. An empty list passes through as no points
// and ends as an all-zero rectangle.
template <class Shape>
Area Enclose(const std::vector<Shape>& shapes) {
    std::vector<Vec3> points;
    for (const Shape& shape : shapes) {
        std::ranges::copy(GetCorners(shape), std::back_inserter(points));
    }
    return GetRect(GetBounds(points));
}

}  // namespace

Area ClipV(Area rect, Cut min, Cut max) {
    // With y from 0 to 200, cuts of 0.25f and 20 give 50 to 180: the fraction is taken from the
    // low end, the integer inward from the top.
    return {{rect.min.x, min.AsMin(GetYRange(rect))}, {rect.max.x, max.AsMax(GetYRange(rect))}};
}

Area ClipH(Area rect, Cut min, Cut max) {
    return {{min.AsMin(GetXRange(rect)), rect.min.y}, {max.AsMax(GetXRange(rect)), rect.max.y}};
}

Area SubV(Area rect, float min, int height) {
    return SubVMin(rect, min, height);
}

// The argument order picks the overload: a float before the int fixes the lower edge, and one
// after it fixes the upper edge.
Area SubV(Area rect, int height, float max) {
    return SubVMax(rect, height, max);
}

Area SubVMin(Area rect, Cut min, int height) {
    rect.min.y = min.AsMin(GetYRange(rect));
    rect.max.y = rect.min.y + static_cast<float>(height);
    return rect;
}

Area SubVMax(Area rect, int height, Cut max) {
    // The cut edge is set first because the other is measured from it. With y from 0 to 200, a
    // height of 50 and a cut of 0.75f give 100 to 150.
    rect.max.y = max.AsMax(GetYRange(rect));
    rect.min.y = rect.max.y - static_cast<float>(height);
    return rect;
}

Area SubH(Area rect, float min, int width) {
    return SubHMin(rect, min, width);
}

Area SubH(Area rect, int width, float max) {
    return SubHMax(rect, width, max);
}

Area SubHMin(Area rect, Cut min, int width) {
    rect.min.x = min.AsMin(GetXRange(rect));
    rect.max.x = rect.min.x + static_cast<float>(width);
    return rect;
}

Area SubHMax(Area rect, int width, Cut max) {
    rect.max.x = max.AsMax(GetXRange(rect));
    rect.min.x = rect.max.x - static_cast<float>(width);
    return rect;
}

Vec3 Divide(Vec3 dividend, Vec3 divisor) {
    const auto divide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {divide(dividend.x, divisor.x), divide(dividend.y, divisor.y), divide(dividend.z, divisor.z)};
}

Vec2 Divide(Vec2 dividend, Vec2 divisor) {
    return {dividend.x / divisor.x, dividend.y / divisor.y};
}

std::array<Vec3, 4> GetCorners(const Bounds& bounds) {
    const auto& [center, extents] = bounds;
    // The first two are opposite corners of the box, so these four points are enough for GetBounds
    // to recover its full extent, z included.
    return {center - extents, center + extents, center + extents * Vec3{1, -1, 1}, center + extents * Vec3{-1, 1, 1}};
}

std::array<Vec3, 4> GetCorners(Area rect) {
    return {Vec3::Of(rect.min), Vec3::Of(rect.max), Vec3{rect.max.x, rect.min.y}, Vec3{rect.min.x, rect.max.y}};
}

MinMax<Vec3> GetBounds(std::span<const Vec3> vectors) {
    if (vectors.empty()) {
        return {};
    }
    // Starting from the first point rather than zeros keeps the origin out of the result: x values
    // of 5 and 9 give 5 to 9, not 0 to 9.
    MinMax<Vec3> bounds{vectors.front(), vectors.front()};
    for (const Vec3& point : vectors) {
        for (const auto axis : {&Vec3::x, &Vec3::y, &Vec3::z}) {
            bounds.min.*axis = std::min(bounds.min.*axis, point.*axis);
            bounds.max.*axis = std::max(bounds.max.*axis, point.*axis);
        }
    }
    return bounds;
}

Area GetRect(const MinMax<Vec3>& minMax) {
    return {minMax.min.XY(), minMax.max.XY()};
}

Area GetRect(const std::vector<Bounds>& boundsList) {
    return Enclose(boundsList);
}

Area GetEnclosingRect(const std::vector<Area>& rects) {
    if (!rects.empty()) {
        const Area& first = rects.front();
        Print(std::array{first.min, first.max});
        Engine::Log::Info(Engine::Format("{} {}", first.min.x, first.min.y));
    }
    return Enclose(rects);
}

}  // namespace Core
