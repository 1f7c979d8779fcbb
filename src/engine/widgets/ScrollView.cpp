/*
 * Scrolls content by changing its anchored position, whether by a drag, the wheel, a call or
 * leftover speed. Limits gives the positions at which the content still covers the viewport, and
 * Overshoot tells how far a position lies outside them; dragging, the wheel and coasting all
 * correct themselves by it. While `grab` is set, each late frame only measures the drag's speed,
 * and without it Coast carries the content on from that speed.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>

#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

/// Slower or nearer than this, in units, the content comes to rest.
constexpr float kRestSpeed = 5;
constexpr float kRestDistance = 0.1f;
/// How readily dragged content gives beyond an end.
constexpr float kGive = 0.55f;
/// The time over which the speed of a drag is averaged, in seconds.
constexpr float kFlingMemory = 0.06f;

/// How far the content goes when it is pulled this far beyond an end. It never leaves a viewport of this length.
float Stretched(float overshoot, float length) {
    // A pull of 100 in a viewport of 550 gives 55 / (1 + 0.1) = 50. The result keeps the sign of
    // the pull and nears the length without reaching it.
    return length > 0 ? overshoot * kGive / (1 + std::abs(overshoot) * kGive / length) : 0;
}

}  // namespace

ULVARO_REGISTER(ScrollView);

void Describe(EnumBuilder<ScrollView::Movement>& type) {
    type.Names({"Elastic", "Clamped", "Free"});
}

void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
    type.Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movement", &ScrollView::movement)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity);
}

Vec2 ScrollView::NormalizedPosition() const {
    // An axis with nothing to scroll reports its start, the left or the top. Otherwise the
    // fraction is 0 at `limits.max`, where the left or lower edges meet, and 1 at `limits.min`.
    Vec2 position{0, 1};
    const Area limits = content ? Limits() : Area{};
    for (const int axis : {0, 1}) {
        if (limits.Size()[axis] > 0) {
            position[axis] = (limits.max[axis] - content->AnchoredPosition()[axis]) / limits.Size()[axis];
        }
    }
    return position;
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
    PlaceAlong(0, position.x);
    PlaceAlong(1, position.y);
    AnnounceChange();
}

void ScrollView::SetHorizontalPosition(float position) {
    PlaceAlong(0, position);
    AnnounceChange();
}

void ScrollView::SetVerticalPosition(float position) {
    PlaceAlong(1, position);
    AnnounceChange();
}

void ScrollView::OnDragBegin(const PointerEvent& event) {
    if (content) {
        // Keeps the distance from the pointer to the content, so that the content does not jump
        // when the drag begins.
        grab = content->AnchoredPosition() - InViewport(event.position);
    }
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!grab || !content) {
        return;
    }
    const Vec2 wanted = *grab + InViewport(event.position);
    const Vec2 overshoot = Overshoot(wanted);
    Vec2 position = content->AnchoredPosition();
    for (const int axis : {0, 1}) {
        if (Scrolls(axis)) {
            const float give = movement == Movement::Elastic ? Stretched(overshoot[axis], Viewport().Size()[axis]) : 0;
            // Without its overshoot the wanted position is the nearest one within the limits.
            // Elastic content gets part of the overshoot back, and Free content has none to lose.
            position[axis] = wanted[axis] - overshoot[axis] + give;
        }
    }
    content->SetAnchoredPosition(position);
}

void ScrollView::OnWheel(float notches) {
    if (!content || grab || (!horizontal && !vertical)) {
        return;
    }
    const int axis = vertical ? 1 : 0;
    Vec2 position = content->AnchoredPosition();
    // Only one axis turns with the wheel, the vertical one if it scrolls. Away from the user
    // lowers the content and so shows more of its top.
    position[axis] += notches * (vertical ? -scrollSensitivity : scrollSensitivity);
    position[axis] -= Overshoot(position)[axis];
    content->SetAnchoredPosition(position);
    // Otherwise an earlier fling would carry on from the new place.
    velocity = {};
}

Area ScrollView::Limits() const {
    const Area view = Viewport().LocalArea();
    const Vec2 size = content->Size() * content->GetNode().LocalScale().XY();
    Area limits;
    for (const int axis : {0, 1}) {
        // Content shorter than the viewport counts as equally long, so both limits fall together
        // and its pivot decides which end it keeps to.
        const float length = std::max(size[axis], view.Size()[axis]);
        // For a view from 0 to 400, content 1000 long, a pivot of 1 and an anchor point at 400,
        // the maximum is 0 + 1000 - 400 = 600 and the minimum 600 - 600 = 0.
        limits.max[axis] = view.min[axis] + length * content->Pivot()[axis] - content->AnchorPoint()[axis];
        limits.min[axis] = limits.max[axis] - (length - view.Size()[axis]);
    }
    return limits;
}

Vec2 ScrollView::Overshoot(Vec2 position) const {
    if (movement == Movement::Free) {
        return {};
    }
    const Area limits = Limits();
    return position -
           Vec2{std::clamp(position.x, limits.min.x, limits.max.x), std::clamp(position.y, limits.min.y, limits.max.y)};
}

Vec2 ScrollView::InViewport(Vec3 point) const {
    return Viewport().GetNode().WorldToLocal().Point(point).XY();
}

void ScrollView::WhenDisabled() {
    // A view that is disabled in the middle of a drag must not come back still held.
    grab.reset();
    velocity = {};
}

void ScrollView::EachLateFrame() {
    const float seconds = Time::UnscaledDelta();
    if (!content || seconds <= 0) {
        return;
    }
    if (grab) {
        const Vec2 speed = (content->AnchoredPosition() - lastFramePosition) / seconds;
        // Recent frames weigh most: a frame of 0.015 seconds moves the average a quarter of the
        // way to its own speed. A pointer that rests before it lets go thus loses its fling.
        velocity = Lerp(velocity, speed, seconds / kFlingMemory);
    } else {
        Coast(seconds);
    }
    lastFramePosition = content->AnchoredPosition();
    AnnounceChange();
}

void ScrollView::PlaceAlong(int axis, float position) {
    // A position that is not finite would spoil every later sum, so it is ignored.
    if (!std::isfinite(position)) {
        return;
    }
    const Area limits = Limits();
    Vec2 anchored = content->AnchoredPosition();
    // Clamped content is held to fractions from 0 to 1. Other content may be put beyond an end,
    // from where Coast brings Elastic content back on an axis that scrolls.
    anchored[axis] =
        limits.max[axis] - limits.Size()[axis] * (movement == Movement::Clamped ? Clamp01(position) : position);
    content->SetAnchoredPosition(anchored);
    velocity[axis] = 0;
}

void ScrollView::Coast(float seconds) {
    Vec2 position = content->AnchoredPosition();
    const Vec2 overshoot = Overshoot(position);
    for (const int axis : {0, 1}) {
        float& speed = velocity[axis];
        if (!Scrolls(axis)) {
            speed = 0;
        } else if (movement == Movement::Elastic && std::abs(overshoot[axis]) > kRestDistance) {
            // A critically damped spring, solved exactly so that a long frame cannot throw it.
            const float stiffness = 2 / elasticity;
            // From an overshoot of 100 at rest, with an elasticity of 0.1 and a frame of 0.05
            // seconds, the stiffness is 20, the drift 100 and the decay 0.368, which leaves an
            // overshoot of 200 * 0.368 = 73.6.
            const float drift = (speed + stiffness * overshoot[axis]) * seconds;
            const float decay = std::exp(-stiffness * seconds);
            position[axis] += (overshoot[axis] + drift) * decay - overshoot[axis];
            speed = (speed - stiffness * drift) * decay;
        } else {
            // The rate is the share of speed left after a second, however long the frames are: at
            // 0.135, a speed of 1000 falls to 135.
            speed = inertia && std::abs(speed) > kRestSpeed ? speed * std::pow(decelerationRate, seconds) : 0;
            // For Elastic content the overshoot here is at most the rest distance, so taking it
            // off settles the content exactly on its end.
            position[axis] += speed * seconds - overshoot[axis];
        }
        if (const float beyond = Overshoot(position)[axis];
            movement == Movement::Clamped && Scrolls(axis) && beyond != 0) {
            // Clamped content that ran past an end in this frame is put back and stopped, while
            // Elastic content may cross and is left to the spring in the next.
            position[axis] -= beyond;
            speed = 0;
        }
    }
    content->SetAnchoredPosition(position);
}

void ScrollView::AnnounceChange() {
    // The limits count as well, since resized content shows another fraction at the same position.
    // Both are stored before the signal, so a listener that sets the same position again starts no
    // second round.
    if (const Area limits = Limits(); announcedLimits != limits || announcedPosition != content->AnchoredPosition()) {
        announcedLimits = limits;
        announcedPosition = content->AnchoredPosition();
        valueChanged.Trigger(NormalizedPosition());
    }
}

}  // namespace Engine
