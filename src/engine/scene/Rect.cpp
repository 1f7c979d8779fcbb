/*
 * Works out a node's rectangle from its anchors, pivot and size delta and from the parent's
 * rectangle. `Size` and `LocalArea` call each other up the tree through `ParentArea`, as long as
 * anchors are spread and parents have a `Rect`. The anchored position is not stored here: it is
 * the node's `offset`.
 */
#include "engine/scene/Rect.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"

namespace Engine {
namespace {

struct Anchoring {
    std::string_view name;
    Area anchors;
};

/// In the order of `Rect::Anchor`.
constexpr std::array<Anchoring, 16> kAnchorings{{
    {"center", {{0.5f, 0.5f}, {0.5f, 0.5f}}},
    {"top", {{0.5f, 1}, {0.5f, 1}}},
    {"bottom", {{0.5f, 0}, {0.5f, 0}}},
    {"left", {{0, 0.5f}, {0, 0.5f}}},
    {"right", {{1, 0.5f}, {1, 0.5f}}},
    {"top_left", {{0, 1}, {0, 1}}},
    {"top_right", {{1, 1}, {1, 1}}},
    {"bottom_left", {{0, 0}, {0, 0}}},
    {"bottom_right", {{1, 0}, {1, 0}}},
    {"stretch", {{0, 0}, {1, 1}}},
    {"stretch_x", {{0, 0.5f}, {1, 0.5f}}},
    {"stretch_y", {{0.5f, 0}, {0.5f, 1}}},
    {"stretch_top", {{0, 1}, {1, 1}}},
    {"stretch_bottom", {{0, 0}, {1, 0}}},
    {"stretch_left", {{0, 0}, {0, 1}}},
    {"stretch_right", {{1, 0}, {1, 1}}},
}};

}  // namespace

ULVARO_REGISTER(Rect);

void Describe(EnumBuilder<Rect::Anchor>& type) {
    for (const Anchoring& anchoring : kAnchorings) {
        type.Names({anchoring.name});
    }
    // Comes last because it has no row in the table; its value is the number of rows.
    type.Names({"custom"});
}

void Rect::Describe(TypeBuilder<Rect>& type) {
    // The transient properties are other views of the stored values, so a copy does not need them.
    // "size" is the size delta, which differs from `Size` when the anchors are spread.
    type.Property("anchorMin", &Rect::AnchorMin, &Rect::SetAnchorMin)
        .Property("anchorMax", &Rect::AnchorMax, &Rect::SetAnchorMax)
        .Field("pivot", &Rect::pivot)
        .Field("size", &Rect::sizeDelta)
        .Property("position", &Rect::AnchoredPosition, &Rect::SetAnchoredPosition, Transient{})
        .Property("anchor", &Rect::GetAnchor, &Rect::SetAnchor, Transient{})
        .Property("offsetMin", &Rect::OffsetMin, &Rect::SetOffsetMin, Transient{})
        .Property("offsetMax", &Rect::OffsetMax, &Rect::SetOffsetMax, Transient{});
}

Rect::Anchor Rect::GetAnchor() const {
    // Anchors that match no row exactly give the end index, 16, which is `Custom`.
    return static_cast<Anchor>(std::ranges::find(kAnchorings, anchors, &Anchoring::anchors) - kAnchorings.begin());
}

void Rect::SetAnchor(Anchor anchor) {
    if (anchor != Anchor::Custom) {
        const Area wanted = kAnchorings.at(static_cast<std::size_t>(anchor)).anchors;
        // Offset and size delta stay as they are, so the rectangle itself may move or change size.
        Change(anchors.min, wanted.min);
        Change(anchors.max, wanted.max);
    }
}

Vec2 Rect::Size() const {
    // Across a parent 400 wide, anchors 0 and 1 with a delta of -20 give 380. When the anchors
    // meet, the delta is the size and the parent need not be asked.
    return anchors.min == anchors.max ? sizeDelta : ParentArea().Size() * anchors.Size() + sizeDelta;
}

Area Rect::LocalArea() const {
    const Vec2 size = Size();
    // The pivot is the origin: a width of 100 with pivot 0.25 runs from -25 to 75.
    return {-size * pivot, size - size * pivot};
}

std::array<Vec3, 4> Rect::WorldCorners() const {
    const Affine toWorld = GetNode().LocalToWorld();
    const auto corner = [&, area = LocalArea()](Vec2 fractions) { return toWorld.Point(Vec3::Of(area.At(fractions))); };
    return {corner({0, 0}), corner({0, 1}), corner({1, 1}), corner({1, 0})};
}

Vec2 Rect::AnchorPoint() const {
    // The pivot also picks the point between spread anchors: anchors 0 and 1 with pivot 0.5 give
    // the middle of the parent.
    return ParentArea().At(anchors.At(pivot));
}

Area Rect::ParentArea() const {
    const Node* const parent = GetNode().parent;
    // Only the direct parent counts; a `Rect` further up is not looked for.
    return parent != nullptr && parent->rect ? parent->rect->LocalArea() : Area{};
}

void Rect::SetOffsets(Vec2 min, Vec2 max) {
    Change(sizeDelta, max - min);
    // Must follow the new size delta, which it uses. Offsets 10 and 110 with pivot 0.5 give a
    // delta of 100 and a position of 60, from which `OffsetMin` reads 10 again.
    SetAnchoredPosition(min + sizeDelta * pivot);
}

}  // namespace Engine
