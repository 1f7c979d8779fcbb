/*
 * Turns places in a scroll view's content into normalised scroll positions, and tests world
 * rectangles for overlap. A place is first measured in world space as a fraction of the content,
 * then scaled by the content's own size and handed to GetScrolledShare, which allows for the
 * view's length and the wanted ratio. Nothing here keeps state between calls.
 */
#include "ui/lists/LayoutUtility.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/core/Geometry.h"
#include "foundation/core/Numbers.h"

namespace Tamsel::LayoutUtility {
namespace {

using Engine::Area;
using Engine::Vec2;
using Engine::Vec3;

Vec2 FractionsOf(Area area, Vec2 point) {
    return Core::Divide(Vec3::Of(point - area.min), Vec3::Of(area.Size())).XY();
}

// The fractions carry no unit, so multiplying them by the content's own size gives a distance that
// fits the length, whatever the world scale is.
float PositionFor(const Engine::ScrollView& scrollView, Axis axis, float viewportRatio, Vec2 fractions) {
    const float length = GetAxis(axis, scrollView.content->Size());
    const float view = GetAxis(axis, scrollView.Viewport().Size());
    return GetScrolledShare(length * GetAxis(axis, fractions), length, view, viewportRatio);
}

}  // namespace

void Describe(Engine::EnumBuilder<Axis>& type) {
    type.Names({"Horizontal", "Vertical"});
}

void Padding::Describe(Engine::TypeBuilder<Padding>& type) {
    type.Field("start", &Padding::start).Field("end", &Padding::end);
}

Area WorldArea(const Engine::Rect& rect) {
    return Core::GetRect(Core::GetBounds(rect.WorldCorners()));
}

// Both axes must overlap, so an element level with the viewport but off to its side does not
// count.
bool IsInViewport(Area element, Area viewport) {
    return Core::IsIntersecting(Core::GetXRange(element), Core::GetXRange(viewport)) &&
           Core::IsIntersecting(Core::GetYRange(element), Core::GetYRange(viewport));
}

bool IsInViewport(const Engine::Rect& element, const Engine::Rect& viewport) {
    return IsInViewport(WorldArea(element), WorldArea(viewport));
}

Area GetRangeWithinUIRect(const Engine::Rect& parent, const Engine::Rect& child) {
    const Area outer = WorldArea(parent);
    const Area inner = WorldArea(child);
    return {FractionsOf(outer, inner.min), FractionsOf(outer, inner.max)};
}

// Low and high are the distances at which the content rests at one end or the other. With length
// 1000, view 200 and ratio 0.5 they are 100 and 900, so distance 300 gives 200 / 800 = 0.25, and
// distance 50 is raised to 100 and gives 0.
float GetScrolledShare(float distance, float length, float view, float viewportRatio) {
    const float ratio = Engine::Clamp01(viewportRatio);
    const float low = ratio * view;
    const float high = length - (1 - ratio) * view;
    // High is less than low when the content is shorter than the view, an order that std::clamp
    // does not allow.
    return Engine::InverseLerp(low, high, distance < low ? low : Core::Below(distance, high));
}

float GetScrollPosition(const Engine::ScrollView& scrollView, Axis axis, float viewportRatio, Vec3 location) {
    const Vec2 fractions = FractionsOf(WorldArea(*scrollView.content), location.XY());
    Engine::Log::Info(Engine::Format("({}, {})", fractions.x, fractions.y));
    return PositionFor(scrollView, axis, viewportRatio, fractions);
}

float GetRecycleElementScrollPosition(const Engine::ScrollView& scrollView, Axis axis, float viewportRatio,
                                      const Engine::Rect& element) {
    return PositionFor(scrollView, axis, viewportRatio, GetRangeWithinUIRect(*scrollView.content, element).Center());
}

float GetNormalizedPosition(const Engine::ScrollView& scrollView, Axis axis) {
    return GetAxis(axis, scrollView.NormalizedPosition());
}

void SetNormalizedPosition(Engine::ScrollView& scrollView, Axis axis, float normalizedPosition) {
    if (axis == Axis::Vertical) {
        scrollView.SetVerticalPosition(normalizedPosition);
    } else {
        scrollView.SetHorizontalPosition(normalizedPosition);
    }
}

}  // namespace Tamsel::LayoutUtility
