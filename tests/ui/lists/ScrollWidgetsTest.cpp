/*
 * Tries the widgets that accompany a ScrollView on a column twice as high as its view. MakeView
 * builds the same view each time and lets a test add one component to the content or to a sibling
 * named Beside. The tests then scroll, at once or over time, and check positions, callbacks,
 * visibility and fading.
 */
#include "engine/graphics/Image.h"
#include "engine/widgets/Layout.h"
#include "engine/widgets/ScrollView.h"
#include "support/EngineTest.h"
#include "ui/lists/ScrollButtonDisplay.h"
#include "ui/lists/Scroller.h"

namespace {

using Engine::Rect;

/// A view of 200 over a column of four rows of 100, which the cases add their component to.
class ScrollWidgets : public EngineTest {
protected:
    // Both arguments are pasted into the scene text as they are. The first has to be a single
    // entry at the indentation of Content's other components, the second a list of fields that
    // fits inside the braces of Beside.
    void MakeView(const std::string& onContent = "", const std::string& beside = "") {
        Spawn(R"(
name: View
Rect: {size: [100, 200]}
ScrollView: {content: Content, movement: Clamped}
Scroller: {axis: Vertical}
children:
  - name: Content
    Rect: {anchor: top, pivot: [0.5, 1], size: [100, 400]}
    ColumnLayout: {align: [0.5, 1]}
    )" + onContent +
              R"(
    children:
      - {name: A, Rect: {size: 100, anchor: top, pivot: [0.5, 1]}, children: [{name: One}, {name: Two}]}
      - {name: B, Rect: {size: 100, anchor: top, pivot: [0.5, 1]}}
      - {name: C, Rect: {size: 100, anchor: top, pivot: [0.5, 1]}}
      - {name: D, Rect: {size: 100, anchor: top, pivot: [0.5, 1]}}
  - {name: Beside, )" +
              beside + "}");
        RunFrames(2);
    }

    // A position of 1 is the top of the content and 0 the bottom.
    static void ScrollTo(float position) { At<Engine::ScrollView>("View").SetVerticalPosition(position); }
};

TEST_F(ScrollWidgets, OnlyTheLatestSmoothScrollCallsBack) {
    MakeView();
    auto& scroller = At<Tamsel::Scroller>("View");
    std::string heard;
    scroller.SmoothScrollTo(At<Rect>("D")).Then([&] { heard += "D"; });
    RunSeconds(0.3f);
    // Replaces the scroll towards D, whose callback is then dropped and not called early.
    scroller.SmoothScrollTo(At<Rect>("C")).Then([&] { heard += "C"; });
    RunSeconds(2);
    EXPECT_EQ(heard, "C");
    // Rows are placed by their top edge, so 50 means that C spans 50 to -50 and sits in the middle
    // of the view.
    EXPECT_NEAR(NodeAt("C").Position().y, 50, 0.01);

    scroller.ScrollTo(At<Rect>("A"));
    // A is already in place, yet a scroll without any distance must still call back.
    scroller.SmoothScrollTo(At<Rect>("A")).Then([&] { heard += "A"; });
    RunSeconds(0.6f);
    EXPECT_EQ(heard, "CA");
}

TEST_F(ScrollWidgets, AnArrowFlingsTheViewItsWayAndHidesAtTheEnd) {
    MakeView("", "Image: {}, ScrollButtonDisplay: {axis: Vertical, scrollAmount: -1, scrollView: ..}");
    EXPECT_TRUE(At<Engine::Image>("Beside").IsEnabled());
    // The view starts at the top, and the negative amount sends it down until it stops at 0, where
    // the arrow has nowhere left to go.
    At<Tamsel::ScrollButtonDisplay>("Beside").Scroll();
    RunSeconds(1);
    EXPECT_EQ(At<Engine::ScrollView>("View").NormalizedPosition().y, 0);
    EXPECT_FALSE(At<Engine::Image>("Beside").IsEnabled());
}

TEST_F(ScrollWidgets, AHiddenRowGetsItsChildrenBackInOrder) {
    MakeView("ScrollViewHider: {target: Children, hiddenParent: ../Beside}");
    At<Engine::Layout>("Content").SetEnabled(false);
    ScrollTo(0);
    EXPECT_FALSE(NodeAt("A").IsActive());
    // At the bottom the view covers 200 to 400 of the content and B covers 100 to 200, so they
    // share just an edge, which still counts as visible.
    EXPECT_TRUE(NodeAt("B").IsActive()) << "It touches the edge";
    // One and Two are parked under Beside while their row is hidden.
    EXPECT_EQ(NodeAt("Beside").ChildCount(), 2);

    ScrollTo(1);
    EXPECT_TRUE(NodeAt("A").IsActive());
    EXPECT_FALSE(NodeAt("D").IsActive());
    EXPECT_EQ(NodeAt("A/Two").SiblingIndex(), 1);
}

TEST_F(ScrollWidgets, TheSizerFollowsItsChildrenAndFadesThemAtTheEdges) {
    MakeView("LayoutSizer: {layout: ., extraSpacing: 30, fadeOnEdge: true, fadeDistance: 0.01}");
    // Four rows of 100 and the extra spacing of 30 make 430. With D gone it is 330.
    EXPECT_EQ(At<Rect>("Content").Size(), (Engine::Vec2{100, 430}));
    Engine::DestroyNow(NodeAt("D"));
    RunFrames();
    EXPECT_EQ(At<Rect>("Content").Size().y, 330);

    // Content of 330 in a view of 200 can scroll by 130, so this is 25 down from the top.
    ScrollTo(1 - 25.0f / 130);
    // The rows are spawned without a CanvasGroup, so the lookup works only because the sizer has
    // added one.
    EXPECT_EQ(At<Engine::CanvasGroup>("A").alpha, 0);
    EXPECT_NEAR(At<Engine::CanvasGroup>("B").alpha, 0.5f, 0.001);
}

TEST_F(ScrollWidgets, PaddingNarrowsTheBandThatAScrollableCovers) {
    MakeView("", "CanvasGroup: {}, CustomScrollable: {padding: 0.5, alpha: {enabled: true, bottom: 0, top: 1}}");
    ScrollTo(0);
    // With the padding, the alpha runs between 0.75 and 0.25 over the whole scroll and does not
    // reach the 1 and 0 given for top and bottom.
    EXPECT_FLOAT_EQ(At<Engine::CanvasGroup>("Beside").alpha, 0.75f);
    ScrollTo(1);
    EXPECT_FLOAT_EQ(At<Engine::CanvasGroup>("Beside").alpha, 0.25f);
}

}  // namespace
