/*
 * Fits a scroll view's content to the children of a layout group, and fades or shrinks those
 * children near the viewport's edges. The size is measured in `EachLateFrame` when `update` is
 * raised, after the layout has been rebuilt. The edge effects are refreshed at the start, after
 * each resize and on every scroll change. Both effects come from `GetEdgeFactor`, each with its
 * own distance, range and power.
 */
#include "ui/lists/LayoutSizer.h"

#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/core/SceneHelpers.h"

namespace Tamsel {

using LayoutUtility::GetAxis;

ULVARO_REGISTER(LayoutSizer);

void LayoutSizer::Describe(Engine::TypeBuilder<LayoutSizer>& type) {
    type.Field("extraSpacing", &LayoutSizer::extraSpacing)
        .Field("axis", &LayoutSizer::axis)
        .Field("fadeOnEdge", &LayoutSizer::fadeOnEdge)
        .Field("fadeDistance", &LayoutSizer::fadeDistance)
        .Field("fadeRange", &LayoutSizer::fadeRange)
        .Field("fadexPower", &LayoutSizer::fadexPower)
        .Field("scaleOnEdge", &LayoutSizer::scaleOnEdge)
        .Field("scaleDistance", &LayoutSizer::scaleDistance)
        .Field("scaleRange", &LayoutSizer::scaleRange)
        .Field("scalexPower", &LayoutSizer::scalexPower)
        .Field("layout", &LayoutSizer::layout);
}

void LayoutSizer::WhenCreated() {
    scrollView = Core::GetComponentInParents<Engine::ScrollView>(*this);
}

void LayoutSizer::WhenStarted() {
    scrollView->valueChanged.Add(*this, [this](Engine::Vec2) { UpdateEdge(); });
    // The children need their final places before their distance to the edges is measured.
    Engine::Layout::Rebuild(layout->GetNode());
    UpdateEdge();
}

void LayoutSizer::EachLateFrame() {
    if (update) {
        Engine::Layout::Rebuild(layout->GetNode());
        UpdateSize();
    }
}

void LayoutSizer::UpdateSize() {
    const Engine::Node& group = layout->GetNode();
    // Returns with `update` still raised, so an empty group is tried again each frame until it has
    // a child.
    if (group.ChildCount() == 0) {
        return;
    }
    float farthest = 0;
    for (int i = 0; i < group.ChildCount(); ++i) {
        farthest = std::max(farthest, GetExtrema(*group.Child(i).GetRect()));
    }
    Engine::Rect& content = *scrollView->content;
    content.SetSizeDelta(LayoutUtility::SetAxis(axis, content.SizeDelta(), farthest + extraSpacing));
    UpdateEdge();
    update = false;
}

float LayoutSizer::GetExtrema(const Engine::Rect& member) const {
    const float anchor = GetAxis(axis, (member.AnchorMin() + member.AnchorMax()) / 2);
    const float share = axis == LayoutUtility::Axis::Vertical ? anchor : 1 - anchor;
    // Takes the offset from the anchor plus the part of the size lying beyond it. A vertical
    // member anchored at the top (1), at -50 and with a height of 100, gives 50 + 100 * 1 = 150.
    // Horizontally the anchor is turned round, so that one at the left (0) also counts the full
    // width.
    return std::abs(GetAxis(axis, member.AnchoredPosition())) + GetAxis(axis, member.SizeDelta()) * share;
}

void LayoutSizer::UpdateEdge() {
    const Engine::Node& group = layout->GetNode();
    for (int i = 0; i < group.ChildCount(); ++i) {
        Engine::Node& child = group.Child(i);
        const auto fader = child.Find<Engine::CanvasGroup>();
        if (fadeOnEdge) {
            (fader ? *fader : child.Add<Engine::CanvasGroup>()).alpha =
                GetEdgeFactor(*child.GetRect(), fadeDistance, fadeRange, fadexPower);
        } else {
            // Removing the group also drops the last alpha set on it.
            Engine::Destroy(fader);
        }
        // When this is off, the child keeps whatever scale it has.
        if (scaleOnEdge) {
            child.SetLocalScale(
                Engine::Vec3::All(GetEdgeFactor(*child.GetRect(), scaleDistance, scaleRange, scalexPower)));
        }
    }
}

float LayoutSizer::GetEdgeFactor(const Engine::Rect& member, float distance, Engine::Vec2 range, float power) const {
    // Measured at full size, or shrinking a child would move it away from the edge and so grow it again.
    Engine::Node& node = member.GetNode();
    const Engine::Vec3 scale = node.LocalScale();
    node.SetLocalScale(Engine::Vec3::All(1));
    const Engine::Area area = LayoutUtility::WorldArea(member);
    node.SetLocalScale(scale);

    const Engine::Area view = LayoutUtility::WorldArea(scrollView->Viewport());
    // The nearer of the two edges decides, and a child reaching past one gets a negative value if
    // `distance` is positive. With a distance of 0.01, a child 50 units inside has 0.5; a range of
    // (0, 1) keeps that, and a power of 2 makes it 0.25.
    const float room =
        std::min(GetAxis(axis, view.max - area.max) * distance, GetAxis(axis, area.min - view.min) * distance);
    // Clamped before the power is applied, since `std::pow` gives no number for a negative base
    // with a fractional exponent.
    return std::pow(Engine::Clamp01(Engine::Lerp(range.x, range.y, room)), power);
}

}  // namespace Tamsel
