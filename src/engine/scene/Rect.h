#pragma once

#include <array>

#include "engine/math/Area.h"
#include "engine/scene/Node.h"

namespace Engine {

/// Gives its node a rectangle, placed by anchors within the parent's rectangle.
///
/// The anchors are fractions of the parent. The size is that of the space between them plus `sizeDelta`, and the pivot,
/// which is the node's origin, lies `anchoredPosition` from them. Nothing is cached, so every reading is right
/// straight after any write, here or above.
class Rect final : public Component {
public:
    /// The usual anchorings. Those named for an edge after "stretch" run along that edge.
    enum class Anchor {
        Center,
        Top,
        Bottom,
        Left,
        Right,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight,
        Stretch,
        StretchX,
        StretchY,
        StretchTop,
        StretchBottom,
        StretchLeft,
        StretchRight,
        Custom
    };

    static void Describe(TypeBuilder<Rect>& type);

    Anchor GetAnchor() const;
    void SetAnchor(Anchor anchor);
    Vec2 AnchorMin() const { return anchors.min; }
    void SetAnchorMin(Vec2 fractions) { Change(anchors.min, fractions); }
    Vec2 AnchorMax() const { return anchors.max; }
    void SetAnchorMax(Vec2 fractions) { Change(anchors.max, fractions); }
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 fractions) { Change(pivot, fractions); }
    Vec2 AnchoredPosition() const { return GetNode().offset.XY(); }
    void SetAnchoredPosition(Vec2 position) { Change(GetNode().offset, Vec3::Of(position, GetNode().offset.z)); }
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 delta) { Change(sizeDelta, delta); }

    /// From the lower left anchor to the lower left corner. Setting it leaves the opposite corner in place.
    Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
    void SetOffsetMin(Vec2 offset) { SetOffsets(offset, OffsetMax()); }
    /// From the upper right anchor to the upper right corner.
    Vec2 OffsetMax() const { return OffsetMin() + sizeDelta; }
    void SetOffsetMax(Vec2 offset) { SetOffsets(OffsetMin(), offset); }

    Vec2 Size() const;
    /// Chooses the size delta that gives this size with the present anchors.
    void SetSize(Vec2 size) { Change(sizeDelta, sizeDelta + size - Size()); }
    /// The rectangle in the node's own space.
    Area LocalArea() const;
    /// Lower left, upper left, upper right, lower right.
    std::array<Vec3, 4> WorldCorners() const;
    /// The point in the parent's space from which the anchored position is measured.
    Vec2 AnchorPoint() const;

private:
    /// Sets a member that places the rectangle, and counts the change when there is one.
    template <class T>
    void Change(T& member, const T& value) {
        if (!(member == value)) {
            member = value;
            GetNode().NoteShownChange();
        }
    }

    Area ParentArea() const;
    void SetOffsets(Vec2 min, Vec2 max);

    Area anchors{{0.5f, 0.5f}, {0.5f, 0.5f}};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta;
};

void Describe(EnumBuilder<Rect::Anchor>& type);

}  // namespace Engine
