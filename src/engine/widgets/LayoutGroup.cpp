/*
 * Arranges children in a row, a column or a grid. Each Apply gathers the members, works out the
 * size of the block they fill, lets PlaceBlock fit the node and align that block, and then places
 * the members inside it. ListInputs and Members pick children by the same test, which must stay
 * alike in both, or a change to a placed child could go unnoticed.
 */
#include "engine/widgets/LayoutGroup.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"

namespace Engine {

ULVARO_REGISTER(LayoutGroup);
ULVARO_REGISTER(RowLayout);
ULVARO_REGISTER(ColumnLayout);
ULVARO_REGISTER(GridLayout);
ULVARO_REGISTER(IgnoreLayout);

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Field("spacing", &LayoutGroup::spacing)
        .Field("padding", &LayoutGroup::padding)
        .Field("align", &LayoutGroup::align)
        .Field("fitToContent", &LayoutGroup::fitToContent);
}

void LayoutGroup::ListInputs(Inputs& inputs) {
    const Area room = Room();
    inputs.insert(inputs.end(),
                  {room.min.x, room.min.y, room.max.x, room.max.y, spacing.x, spacing.y, align.x, align.y});
    for (int i = 0; i < GetNode().ChildCount(); ++i) {
        const Node& child = GetNode().Child(i);
        if (child.IsActive() && child.GetRect() && !child.Find<IgnoreLayout>()) {
            const Vec2 size = child.GetRect()->Size();
            // The index goes in with the size, so that hiding one child and showing another of
            // equal size still counts as a change.
            inputs.insert(inputs.end(), {static_cast<float>(i), size.x, size.y});
        }
    }
}

std::vector<Ref<Rect>> LayoutGroup::Members() const {
    std::vector<Ref<Rect>> members;
    for (const Ref<Node>& child : GetNode().Children()) {
        if (child->IsActive() && child->GetRect() && !child->Find<IgnoreLayout>()) {
            members.push_back(child->GetRect());
        }
    }
    return members;
}

Area LayoutGroup::Room() const {
    const Area area = GetNode().GetRect()->LocalArea();
    return {area.min + padding, area.max - padding};
}

Area LayoutGroup::PlaceBlock(Vec2 size, int fitAxis) {
    if (fitToContent) {
        Rect& own = *GetNode().GetRect();
        Vec2 fitted = own.Size();
        // Only the fitted axis changes: a block 500 long with a padding of 20 makes the node 540
        // long.
        fitted[fitAxis] = size[fitAxis] + 2 * padding[fitAxis];
        own.SetSize(fitted);
    }
    // The room is read after the fit, which may have moved its edges. In a room from 0 to 600, a
    // block of 400 aligned at 0.5 starts at 300 - 200 = 100.
    const Vec2 corner = Room().At(align) - size * align;
    return {corner, corner + size};
}

void LayoutGroup::Place(Rect& member, Vec2 corner) {
    // An anchored position leads from the anchor point to the pivot. A corner at 100, a size of
    // 50, a pivot of 0.5 and an anchor point at 300 give 100 + 25 - 300 = -175.
    member.SetAnchoredPosition(corner + member.Size() * member.Pivot() - member.AnchorPoint());
}

void LineLayout::Describe(TypeBuilder<LineLayout>& type) {
    type.Base<LayoutGroup>().Field("expand", &LineLayout::expand);
}

void RowLayout::Describe(TypeBuilder<RowLayout>& type) {
    type.Base<LineLayout>();
}

void ColumnLayout::Describe(TypeBuilder<ColumnLayout>& type) {
    type.Base<LineLayout>();
}

void LineLayout::Apply() {
    std::vector<Ref<Rect>> members = Members();
    if (axis == 1) {
        std::ranges::reverse(members);  // The first child is on top, and y grows upward.
    }
    const auto count = static_cast<float>(members.size());
    const float gaps = spacing[axis] * std::max(count - 1, 0.0f);
    Vec2 block;
    block[axis] = gaps;
    for (const Ref<Rect>& member : members) {
        if (expand) {
            Vec2 size = member->Size();
            // Reached only when there is a member, so the count is at least 1. In a room of 620
            // with a spacing of 10, three members get (620 - 20) / 3 = 200 each.
            size[axis] = (Room().Size()[axis] - gaps) / count;
            member->SetSize(size);
        }
        block[axis] += member->Size()[axis];
    }

    Vec2 next = PlaceBlock(block, axis).min;
    for (const Ref<Rect>& member : members) {
        // The block has no thickness across the axis, so there `next` is the line to align to, and
        // each member is shifted by its own size: at 0.5 it is centred on the line.
        Vec2 corner = next - member->Size() * align;
        corner[axis] = next[axis];
        Place(*member, corner);
        next[axis] += member->Size()[axis] + spacing[axis];
    }
}

void GridLayout::Describe(TypeBuilder<GridLayout>& type) {
    type.Base<LayoutGroup>().Field("cellSize", &GridLayout::cellSize).Field("columns", &GridLayout::columns);
}

void GridLayout::Apply() {
    const std::vector<Ref<Rect>> members = Members();
    const int count = static_cast<int>(members.size());
    const Vec2 step = cellSize + spacing;
    // One spacing is added because the last column has none after it: a room of 640 with cells of
    // 200 and a spacing of 10 gives 650 / 210, so 3 columns.
    const int fitting = step.x > 0 ? static_cast<int>((Room().Size().x + spacing.x) / step.x) : 1;
    const int across = std::max(columns > 0 ? columns : fitting, 1);
    const auto cells = [&](int x, int y) { return step * Vec2{static_cast<float>(x), static_cast<float>(y)}; };

    // The division rounds up, so 7 members in 3 columns need (7 + 2) / 3 = 3 rows. The spacing
    // after the last column and row is taken off again.
    const Area block = PlaceBlock(count > 0 ? cells(across, (count + across - 1) / across) - spacing : Vec2{}, 1);
    // Rows go down from the top of the block while y grows upward, hence the negative row: in 3
    // columns, member 4, counted from 0, is at column 1, row -1.
    const Vec2 first{block.min.x, block.max.y - cellSize.y};
    for (int i = 0; const Ref<Rect>& member : members) {
        member->SetSize(cellSize);
        Place(*member, first + cells(i % across, -(i / across)));
        ++i;
    }
}

void IgnoreLayout::Describe(TypeBuilder<IgnoreLayout>& /*type*/) {}

}  // namespace Engine
