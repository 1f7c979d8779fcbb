#pragma once

#include <vector>

#include "engine/scene/Rect.h"

namespace Engine {

class Label;

/// Keeps some rectangles in shape. At the end of a frame a layout is applied if what it depends on has changed, so in
/// between its rectangles are free to be animated.
class Layout : public Component {
public:
    /// Applies the enabled layouts at and below a node now, the inner ones first.
    static void Rebuild(const Node& root);

protected:
    /// All that a layout's result depends on.
    using Inputs = std::vector<float>;

    virtual void ListInputs(Inputs& inputs) = 0;
    virtual void Apply() = 0;

    void WhenEnabled() override;
    void WhenDisabled() override;
    void WhenChildrenChanged() override { applied.clear(); }

private:
    friend class LayoutSystem;

    /// False when nothing had changed.
    bool ApplyIfChanged(Inputs& scratch);

    Inputs applied;
};

/// Sizes its node to the label beside it, or to another.
class FitToText : public Layout {
public:
    static void Describe(TypeBuilder<FitToText>& type);

private:
    void ListInputs(Inputs& inputs) override;
    void Apply() override;

    Label& Measured() const;

    Ref<Label> label;
    /// With only the height fitted, the text wraps at the present width.
    bool horizontal = true;
    bool vertical = false;
    /// On each side.
    Vec2 padding;
};

/// Trims its node, which stretches over its parent's height, from the bottom to a whole number of rows of a list: so
/// that the last row in view is never cut by the edge, and the rest scrolls in. A room smaller than a row stays whole.
class WholeRows : public Layout {
public:
    static void Describe(TypeBuilder<WholeRows>& type);

    float rowHeight = 200;
    /// Between rows.
    float spacing = 0;
    /// Above the first row and below the last.
    float padding = 0;

    /// The height that shows the most whole rows in this much room.
    float Fitting(float room) const;

private:
    void ListInputs(Inputs& inputs) override;
    void Apply() override;

    float Room() const;
};

}  // namespace Engine
