#pragma once

#include "engine/widgets/Layout.h"

namespace Engine {

/// Places the active children that have a rectangle, in their order from the top left.
class LayoutGroup : public Layout {
public:
    static void Describe(TypeBuilder<LayoutGroup>& type);

    /// Between neighbours, across and down.
    Vec2 spacing;
    /// On each side.
    Vec2 padding;
    /// Where the children sit in spare room, in fractions from the bottom left.
    Vec2 align{0.5f, 0.5f};
    /// Gives the node the length that its children need: a row's width, a column's or a grid's height.
    bool fitToContent = false;

protected:
    void ListInputs(Inputs& inputs) override;

    std::vector<Ref<Rect>> Members() const;
    /// The node's rectangle inside the padding.
    Area Room() const;
    /// Where a block of this size lies, after the node has been fitted to it along the axis if it should be.
    Area PlaceBlock(Vec2 size, int fitAxis);
    /// Puts the member's lower left corner at a point of this node.
    static void Place(Rect& member, Vec2 corner);
};

/// Children side by side or one below another, each at its own size.
class LineLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<LineLayout>& type);

    /// Shares the node's length equally among the children instead.
    bool expand = false;

protected:
    explicit LineLayout(int axis) : axis(axis) {}

private:
    void Apply() override;

    int axis;
};

class RowLayout : public LineLayout {
public:
    static void Describe(TypeBuilder<RowLayout>& type);

    RowLayout() : LineLayout(0) {}
};

class ColumnLayout : public LineLayout {
public:
    static void Describe(TypeBuilder<ColumnLayout>& type);

    ColumnLayout() : LineLayout(1) {}
};

/// Children of one size, row by row.
class GridLayout : public LayoutGroup {
public:
    static void Describe(TypeBuilder<GridLayout>& type);

    Vec2 cellSize{200, 200};
    /// 0 for as many as fit.
    int columns = 0;

private:
    void Apply() override;
};

/// Keeps its node out of the parent's layout.
class IgnoreLayout : public Component {
public:
    static void Describe(TypeBuilder<IgnoreLayout>& type);
};

}  // namespace Engine
