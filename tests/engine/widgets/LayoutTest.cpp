/*
 * Builds small trees of rectangles from text and compares the sizes and positions that layouts
 * give them with values worked out by hand. The first test asks for a layout directly, while the
 * others change a size, a text or a value and mostly let frames settle the result. Positions are
 * centres, relative to the middle of the parent.
 */
#include "engine/graphics/RichText.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/LayoutGroup.h"
#include "engine/widgets/Slider.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using Layouts = EngineTest;

TEST_F(Layouts, PlaceTheActiveChildrenFromTheTopLeft) {
    struct Case {
        std::string layout;
        Vec2 size, first, last;
    };
    // Three children of 100 by 50 take part. The row is 3 * 100 + 2 * 10 = 320 wide, so its first
    // centre is -160 + 50 = -110; expanded, each gets 200. The column is 3 * 50 + 2 * 5 = 160
    // high. The grid fits two cells of 250 across 600, so the third child starts a second row and
    // the height is 220.
    const Case cases[] = {
        {"RowLayout: {spacing: 10}", {600, 400}, {-110, 0}, {110, 0}},
        {"RowLayout: {expand: true, align: [0, 1]}", {600, 400}, {-200, 175}, {200, 175}},
        {"ColumnLayout: {padding: 5, fitToContent: true}", {600, 160}, {0, 50}, {0, -50}},
        {"GridLayout: {cellSize: [250, 100], spacing: 20, fitToContent: true}", {600, 220}, {-135, 60}, {-135, -60}},
    };
    for (const auto& [layout, size, first, last] : cases) {
        SCOPED_TRACE(layout);
        const Node& group = Spawn("Rect: {size: [600, 400]}\n" + layout + R"(
children:
  - Rect: {size: [100, 50]}
  - {Rect: {size: 70}, active: false}
  - {Rect: {size: 70}, IgnoreLayout: {}}
  - Rect: {size: [100, 50], anchor: top_left}
  - Rect: {size: [100, 50]})");
        Layout::Rebuild(group);
        EXPECT_EQ(group.GetRect()->Size(), size);
        EXPECT_EQ(group.Child(0).LocalPosition().XY(), first);
        EXPECT_EQ(group.Child(4).LocalPosition().XY(), last);
    }
}

TEST_F(Layouts, AListOfWholeRowsEndsAboveTheRowThatWouldBeCutAndFollowsItsParentsHeight) {
    Node& parent = Spawn(R"(
Rect: {size: [600, 480]}
children:
  - {Rect: {anchor: stretch}, WholeRows: {rowHeight: 180, spacing: 16, padding: 10}})");
    const Rect& list = *parent.Child(0).GetRect();
    struct Case {
        float room, height;
    };
    // Two rows and their padding take 396 of 480; 592 hold three exactly; a room smaller than a row is left whole.
    for (const auto& [room, height] : {Case{480, 396}, Case{592, 592}, Case{591, 396}, Case{100, 100}}) {
        parent.GetRect()->SetSize({600, room});
        RunFrames();
        EXPECT_EQ(list.Size().y, height) << room;
        // The parent is centred on 0, so its top is at half its height; the list must shrink from
        // below.
        EXPECT_EQ(list.LocalArea().max.y + list.GetNode().LocalPosition().y, room / 2)
            << "its top stays at the parent's";
    }
}

TEST_F(Layouts, AChangeOfTextSettlesInOneFrameAndRestLeavesChildrenAlone) {
    const Node& row = Spawn(R"(
Rect: {}
RowLayout: {fitToContent: true}
children: [{name: Icon, Rect: {size: 50}}, {name: Price, Rect: {}, RichText: {text: "5"}, FitToText: {}}])");
    RunFrames();
    RichText& price = At<RichText>("Price");
    // The new text changes the price's width, and the row's width depends on that; a single run
    // must carry the change through both.
    price.SetText("5,000");
    RunFrames();
    EXPECT_FLOAT_EQ(row.GetRect()->Size().x, 50 + price.PreferredSize().x);

    // Moved by hand to where the row would not put it: staying there shows that an unchanged row
    // is not laid out again.
    NodeAt("Icon").SetLocalPosition({7, 7, 0});
    RunFrames();
    EXPECT_EQ(NodeAt("Icon").LocalPosition().XY(), (Vec2{7, 7}));
}

TEST_F(Layouts, ABarFillsInProportionToItsValue) {
    Slider& bar = *Spawn("{template: templates/bar, Slider: {value: 0.25}}").Find<Slider>();
    const float quarter = bar.fill->Size().x;
    // A value beyond the range fills the bar fully, four times the width at 0.25.
    bar.SetValue(7);
    EXPECT_FLOAT_EQ(bar.fill->Size().x, 4 * quarter);
}

}  // namespace
