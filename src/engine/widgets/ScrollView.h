#pragma once

#include <optional>

#include "engine/base/Signal.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Pointer.h"

namespace Engine {

/// Lets the player drag, fling and wheel a content rectangle about behind a viewport, which is its parent. Content that
/// is shorter than the viewport rests at the side that its pivot names.
class ScrollView : public Component, public DragHandler, public WheelHandler {
public:
    /// What happens at the ends: the content gives and springs back, stops dead, or goes on.
    enum class Movement { Elastic, Clamped, Free };

    static void Describe(TypeBuilder<ScrollView>& type);

    Rect& Viewport() const { return viewport ? *viewport : *GetNode().GetRect(); }

    /// 0 shows the left or bottom end, and 1 the right or top. Content that fits counts as showing its top left.
    Vec2 NormalizedPosition() const;
    /// A write stops the content along its axis, and triggers `valueChanged` before it returns.
    void SetNormalizedPosition(Vec2 position);
    void SetHorizontalPosition(float position);
    void SetVerticalPosition(float position);

    void OnDragPossible(const PointerEvent& /*event*/) override { velocity = {}; }
    void OnDragBegin(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnDragEnd(const PointerEvent& /*event*/) override { grab.reset(); }
    void OnWheel(float notches) override;

    Ref<Rect> content;
    /// The node's own rectangle when none is given.
    Ref<Rect> viewport;
    bool horizontal = false;
    bool vertical = true;
    Movement movement = Movement::Elastic;
    bool inertia = true;
    /// The part of its speed that flung content has left after a second.
    float decelerationRate = 0.135f;
    /// About how long the spring takes, in seconds.
    float elasticity = 0.1f;
    /// How far a notch of the wheel scrolls.
    float scrollSensitivity = 160;

    /// Of the content, in its units a second.
    Vec2 velocity;
    /// The content has moved or changed its size, by whatever means. Gives the normalised position.
    Signal<Vec2> valueChanged;

private:
    /// The content's anchored positions that keep the viewport covered: `min` shows its top right end.
    Area Limits() const;
    /// How far a position lies beyond the limits.
    Vec2 Overshoot(Vec2 position) const;
    bool Scrolls(int axis) const { return axis == 0 ? horizontal : vertical; }
    Vec2 InViewport(Vec3 point) const;

    void WhenDisabled() override;
    void EachLateFrame() override;

    void PlaceAlong(int axis, float position);
    void Coast(float seconds);
    void AnnounceChange();

    /// From the pointer to the content's position, while it is dragged.
    std::optional<Vec2> grab;
    Vec2 lastFramePosition;
    Vec2 announcedPosition;
    std::optional<Area> announcedLimits;
};

void Describe(EnumBuilder<ScrollView::Movement>& type);

}  // namespace Engine
