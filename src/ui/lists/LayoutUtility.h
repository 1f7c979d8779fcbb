#pragma once

#include "engine/math/Area.h"

namespace Engine {
class Rect;
class ScrollView;
}  // namespace Engine

/// Measures scroll views. A normalised position of 0 shows the bottom or left end of the content, and a viewport ratio
/// is counted from that same edge.
namespace Tamsel::LayoutUtility {

enum class Axis { Horizontal, Vertical };

void Describe(Engine::EnumBuilder<Axis>& type);

/// The space before and after something, along an axis.
struct Padding {
    static void Describe(Engine::TypeBuilder<Padding>& type);

    float start = 0;
    float end = 0;
};

constexpr float GetAxis(Axis axis, Engine::Vec2 vector) {
    return vector[static_cast<int>(axis)];
}

/// The vector with its coordinate on the axis replaced.
constexpr Engine::Vec2 SetAxis(Axis axis, Engine::Vec2 vector, float value) {
    vector[static_cast<int>(axis)] = value;
    return vector;
}

/// The upright rectangle of the world that encloses this one.
Engine::Area WorldArea(const Engine::Rect& rect);

/// Touching counts.
bool IsInViewport(Engine::Area element, Engine::Area viewport);
bool IsInViewport(const Engine::Rect& element, const Engine::Rect& viewport);

/// The child in fractions of the parent, from its lower left corner.
Engine::Area GetRangeWithinUIRect(const Engine::Rect& parent, const Engine::Rect& child);

/// How far, from 0 to 1, content of this length must be scrolled from one end to bring the place `distance` from that
/// end as near as it can get to `viewportRatio` of the view.
float GetScrolledShare(float distance, float length, float view, float viewportRatio);

/// The normalised position that brings a point of the world, or an element's centre, to the ratio.
float GetScrollPosition(const Engine::ScrollView& scrollView, Axis axis, float viewportRatio, Engine::Vec3 location);
float GetRecycleElementScrollPosition(const Engine::ScrollView& scrollView, Axis axis, float viewportRatio,
                                      const Engine::Rect& element);

float GetNormalizedPosition(const Engine::ScrollView& scrollView, Axis axis);
void SetNormalizedPosition(Engine::ScrollView& scrollView, Axis axis, float normalizedPosition);

}  // namespace Tamsel::LayoutUtility
