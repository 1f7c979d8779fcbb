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

}  // namespace Engine
