/*
 * Applies the layouts whose inputs have changed, in the layout phase, from a shared list that a
 * layout joins when enabled and leaves when disabled. Each layout lists what it depends on as
 * floats, and a list equal to the last applied one means there is nothing to do.
 */
#include "engine/widgets/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Listeners.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

/// Runs the enabled layouts. One can change another's inputs, so it goes round until they settle.
class LayoutSystem : public System {
public:
    void Run(Phase phase) override {
        // Bounds the work when layouts keep changing each other; what is still unsettled is taken
        // up in the next layout phase.
        constexpr int kMostRounds = 6;
        bool isUnsettled = phase == Phase::Layout;
        for (int round = 0; isUnsettled && round < kMostRounds; ++round) {
            isUnsettled = false;
            for (const Ref<Layout>& layout : layouts) {
                // The call stands first, so that every layout gets its turn even after one has
                // changed.
                isUnsettled = layout->ApplyIfChanged(scratch) || isUnsettled;
            }
        }
    }

    std::vector<Ref<Layout>> layouts;

private:
    Layout::Inputs scratch;
};

void Layout::Rebuild(const Node& root) {
    const std::vector<Ref<Layout>> layouts = root.FindAllBelow<Layout>(Include::Inactive);
    // Going backwards settles the inner sizes before an outer layout reads them.
    for (auto layout = layouts.rbegin(); layout != layouts.rend(); ++layout) {
        if ((*layout)->IsEnabled()) {
            (*layout)->Apply();
        }
    }
}

void Layout::WhenEnabled() {
    applied.clear();  // A hidden node is not told when its children are exchanged.
    Shared<LayoutSystem>().layouts.emplace_back(this);
}

void Layout::WhenDisabled() {
    std::erase(Shared<LayoutSystem>().layouts, this);
}

bool Layout::ApplyIfChanged(Inputs& scratch) {
    scratch.clear();
    ListInputs(scratch);
    if (scratch == applied) {
        return false;
    }
    // Stored before Apply, so that a listed input which Apply itself changes shows up as a
    // difference in the next round.
    applied = scratch;
    Apply();
    return true;
}

ULVARO_REGISTER(FitToText);

void FitToText::Describe(TypeBuilder<FitToText>& type) {
    type.Field("label", &FitToText::label)
        .Field("horizontal", &FitToText::horizontal)
        .Field("vertical", &FitToText::vertical)
        .Field("padding", &FitToText::padding);
}

void FitToText::ListInputs(Inputs& inputs) {
    // The text is listed byte by byte, so swapping one letter for another counts as a change too.
    const Label& measured = Measured();
    inputs.assign(measured.GetText().begin(), measured.GetText().end());
    inputs.insert(inputs.end(),
                  {measured.size, static_cast<float>(measured.GetFont()->InstanceId()), GetNode().GetRect()->Size().x});
}

void FitToText::Apply() {
    Rect& rect = *GetNode().GetRect();
    const Vec2 size = rect.Size();
    // With only the height fitted, the text is measured inside the padding: a node 300 wide with a
    // padding of 20 measures at 260.
    const Vec2 needed = Measured().PreferredSize(horizontal ? 0 : size.x - 2 * padding.x) + padding * 2;
    rect.SetSize({horizontal ? needed.x : size.x, vertical ? needed.y : size.y});
}

Label& FitToText::Measured() const {
    return label ? *label : *GetNode().Find<Label>();
}

ULVARO_REGISTER(WholeRows);

void WholeRows::Describe(TypeBuilder<WholeRows>& type) {
    type.Field("rowHeight", &WholeRows::rowHeight, AtLeast{1})
        .Field("spacing", &WholeRows::spacing)
        .Field("padding", &WholeRows::padding);
}

float WholeRows::Fitting(float room) const {
    // The last row has no spacing after it, so one is added to the room before dividing. For 900
    // with rows of 200, spacing 10 and padding 20, 870 / 210 gives 4 rows, which take 40 + 800 +
    // 30 = 870.
    const float rows = std::max(std::floor((room - 2 * padding + spacing) / (rowHeight + spacing)), 1.0f);
    return (2 * padding) + (rows * rowHeight) + ((rows - 1) * spacing);
}

float WholeRows::Room() const {
    const Ref<Node> parent = GetNode().Parent();
    return parent && parent->GetRect() ? parent->GetRect()->Size().y : 0;
}

void WholeRows::ListInputs(Inputs& inputs) {
    inputs.insert(inputs.end(), {Room(), rowHeight, spacing, padding});
}

void WholeRows::Apply() {
    Rect& rect = *GetNode().GetRect();
    const float room = Room();
    // Raises the lower edge by what is left over, 30 for a room of 900 that fits 870. A room too
    // small for one row would give a negative rest, which is held at 0.
    rect.SetOffsetMin({rect.OffsetMin().x, std::max(room - Fitting(room), 0.0f)});
}

}  // namespace Engine
