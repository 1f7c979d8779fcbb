/*
 * Turns the scroll position of a view into a single share and poses the node from it.
 * `WhenStarted` subscribes to the view, and each change then runs `UpdateInterpolation`, which
 * hands the share to the interpolators that are enabled. Each of them adds its own offset, passes
 * the sum through its curve, clamps the result to 0 to 1 and blends between its two ends.
 */
#include "ui/lists/CustomScrollable.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/ScrollView.h"
#include "foundation/core/SceneHelpers.h"

namespace Tamsel {

ULVARO_REGISTER(CustomScrollable);

void CustomScrollable::Interpolator::Describe(Engine::TypeBuilder<Interpolator>& type) {
    type.Field("enabled", &Interpolator::enabled)
        .Field("offset", &Interpolator::offset)
        .Field("interpolation", &Interpolator::interpolation);
}

void CustomScrollable::InterpolatorFloat::Describe(Engine::TypeBuilder<InterpolatorFloat>& type) {
    type.Base<Interpolator>().Field("bottom", &InterpolatorFloat::bottom).Field("top", &InterpolatorFloat::top);
}

void CustomScrollable::InterpolatorVector3::Describe(Engine::TypeBuilder<InterpolatorVector3>& type) {
    type.Base<Interpolator>().Field("bottom", &InterpolatorVector3::bottom).Field("top", &InterpolatorVector3::top);
}

void CustomScrollable::InterpolatorQuaternion::Describe(Engine::TypeBuilder<InterpolatorQuaternion>& type) {
    type.Base<InterpolatorVector3>();
}

Engine::Quaternion CustomScrollable::InterpolatorQuaternion::Get(float alpha) const {
    // The ends become orientations before they are blended, so angles of 0 and 360 mean the same
    // pose and not a full turn.
    return Engine::Slerp(Engine::Quaternion::FromAngles(bottom), Engine::Quaternion::FromAngles(top), GetAlpha(alpha));
}

void CustomScrollable::Describe(Engine::TypeBuilder<CustomScrollable>& type) {
    type.Field("padding", &CustomScrollable::padding)
        .Field("position", &CustomScrollable::position)
        .Field("rotation", &CustomScrollable::rotation)
        .Field("scale", &CustomScrollable::scale)
        .Field("alpha", &CustomScrollable::alpha);
}

void CustomScrollable::WhenStarted() {
    scrollView = Core::GetComponentInParents<Engine::ScrollView>(*this);
    scrollView->valueChanged.Add(*this, [this](Engine::Vec2) { UpdateInterpolation(); });
}

void CustomScrollable::UpdateInterpolation() {
    // A view that scrolls both ways is followed on its vertical axis.
    const auto axis = scrollView->vertical ? LayoutUtility::Axis::Vertical : LayoutUtility::Axis::Horizontal;
    const Engine::Rect& content = *scrollView->content;
    const float scrollable = LayoutUtility::GetAxis(axis, content.Size() - scrollView->Viewport().Size());
    // Content exactly as long as the viewport leaves nothing to divide by, and counts as not
    // scrolled.
    const float scrolled = scrollable != 0 ? LayoutUtility::GetAxis(axis, content.AnchoredPosition()) / scrollable : 0;
    // Padding keeps the scroll away from the ends of the blend: with (0.5, 0.5), scrolled values
    // of 0 and 1 give 0.5 / 2 = 0.25 and 1.5 / 2 = 0.75. Without padding the share is the scrolled
    // value itself.
    const float share = (padding.x + scrolled) / (padding.x + 1 + padding.y);
    Engine::Log::Info(Engine::Format("{}", share));

    Engine::Node& node = GetNode();
    if (position.enabled) {
        node.GetRect()->SetAnchoredPosition(position.Get(share).XY());
    }
    if (scale.enabled) {
        node.SetLocalScale(scale.Get(share));
    }
    if (rotation.enabled) {
        // Set in the world, so a parent's turn is not added, whereas the scale above is relative
        // to the parent.
        node.SetRotation(rotation.Get(share));
    }
    if (alpha.enabled) {
        node.Find<Engine::CanvasGroup>()->alpha = alpha.Get(share);
    }
}

}  // namespace Tamsel
