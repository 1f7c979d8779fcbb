/*
 * Tests lists that keep few row nodes for many items. RecycledList checks the geometry of a
 * SampleLayoutRecycler, RowRecycler follows the rows of a RecyclerView between its attached,
 * cached and pooled sets, and DisplaySet checks the reuse of a fixed group of labels. Rows are
 * told apart by their text or by the indices that TallRows notes when they are bound.
 */
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/widgets/ScrollView.h"
#include "support/EngineTest.h"
#include "ui/lists/ListDisplaySet.h"
#include "ui/lists/RecyclerView.h"
#include "ui/lists/SampleLayoutRecycler.h"

namespace {

using Engine::Node;
using Engine::Rect;

class RecycledList : public EngineTest {
protected:
    /// Rows of 50 with gaps of 4, between paddings of 10 and 20, in a view of 200.
    Tamsel::SampleLayoutRecycler& MakeList(int count) {
        std::string elements;
        // The values are all 0 and only their number matters, as the rows show their index as
        // text.
        for (int i = 0; i < count; ++i) {
            elements += "0,";
        }
        Spawn(R"(
name: List
Rect: {size: [300, 200]}
ScrollView: {content: Content, movement: Clamped}
SampleLayoutRecycler: {axis: Vertical, elementTemplate: Row, padding: [10, 20], spacing: 4, elements: [)" +
              elements + R"(]}
children:
  - {name: Row, active: false, Rect: {size: [300, 50]}, RichText: {}}
  - {name: Content, Rect: {anchor: top, pivot: [0.5, 1], size: [300, 0]}}
)");
        RunFrames();
        return At<Tamsel::SampleLayoutRecycler>("List");
    }

    /// How far above the middle of the view each shown row lies, by its text.
    static std::map<std::string, int> Rows() {
        std::map<std::string, int> rows;
        for (const auto& label : NodeAt("Content").FindAllBelow<Engine::RichText>()) {
            // The view is centred on the origin, so a height of 0 means the middle and 100 the top
            // edge.
            rows[label->GetText()] = Engine::RoundToInt(label->GetNode().Position().y);
        }
        return rows;
    }
};

TEST_F(RecycledList, LaysRowsEndToEndBetweenItsPaddings) {
    MakeList(3);
    // Paddings of 10 and 20, three rows of 50 and two gaps of 4 add up to 188.
    EXPECT_EQ(At<Rect>("Content").Size().y, 188);
    // The first middle lies at 100 - 10 - 25 = 65, and each following one 50 + 4 lower.
    EXPECT_EQ(Rows(), (std::map<std::string, int>{{"0", 65}, {"1", 11}, {"2", -43}}));
}

TEST_F(RecycledList, IsEmptyWithoutElements) {
    MakeList(0);
    // The paddings do not count when there are no rows.
    EXPECT_EQ(At<Rect>("Content").Size().y, 0);
    EXPECT_EQ(NodeAt("Content").ChildCount(), 0);
}

TEST_F(RecycledList, ScrollsAnyRowToTheMiddleOnAFewDisplays) {
    auto& list = MakeList(500);
    // Stays away from both ends, where the clamped view could not bring a row to the middle.
    for (int index = 5; index < 495; index += 7) {
        list.Scroll(index);
        ASSERT_EQ(Rows().at(std::to_string(index)), 0);
    }
    // With a row in the middle, the view touches five: that one, those 54 away and those 108 away,
    // whose near edges lie at 83. That leaves room for one more.
    EXPECT_LE(NodeAt("Content").ChildCount(), 6);

    list.Scroll(250);
    // Row 250 is in the middle here, so -1 means before the visible rows, 0 among them and 1 after
    // them.
    EXPECT_EQ(list.GetIndexViewportDirection(10), -1);
    EXPECT_EQ(list.GetIndexViewportDirection(251), 0);
    EXPECT_EQ(list.GetIndexViewportDirection(400), 1);
}

TEST_F(RecycledList, SmoothScrollArrivesAndSaysSoOnce) {
    MakeList(100).SmoothScroll(60);
    RunSeconds(0.5f);
    // Half a second in, the row must not be there yet, which tells a smooth scroll from a jump.
    EXPECT_FALSE(Rows().contains("60"));
    RunSeconds(2);
    EXPECT_EQ(Rows().at("60"), 0);
    EXPECT_EQ(std::ranges::count(TakeLog(Engine::Log::Level::Log), "Scroll Over"), 1);
}

/// Rows of 960, so two fill the screen.
class TallRows : public UI::RecyclerView<UI::ViewHolder> {
public:
    static void Describe(Engine::TypeBuilder<TallRows>& type) { type.Base<UI::RecyclerViewBase>(); }

    int count = 20;
    // Every index in the order of binding. Tests clear it to see whether later scrolling binds
    // anything anew.
    std::vector<int> bound;

private:
    int GetItemCount() override { return count; }
    void OnBindViewHolder(UI::ViewHolder& /*holder*/, int index) override { bound.push_back(index); }

    Node& OnCreateViewHolder() override {
        Node& row = Node::Create("Row");
        row.Add<Rect>().SetSize({1080, 960});
        return row;
    }
};

ULVARO_REGISTER(TallRows);

class RowRecycler : public EngineTest {
protected:
    TallRows& MakeList(const std::string& fields = "{}") {
        Spawn("{name: Canvas, Rect: {}, Canvas: {}, children: [{name: List, Rect: {anchor: stretch}, TallRows: " +
              fields + "}]}");
        RunFrames();
        return At<TallRows>("List");
    }
};

TEST_F(RowRecycler, RowsPassThroughTheCacheAndThePoolEitherWayUp) {
    for (const std::string fields : {"{}", "{isReverse: true}"}) {
        TallRows& list = MakeList(fields);
        list.SmothScrollTo(5);
        RunSeconds(3);
        // Rows 5 and 6 fill the screen, with one more attached on either side. Of the rows left
        // behind the cache holds three, and row 0, the first to leave, has moved on to the pool.
        EXPECT_EQ(list.ToString(), "Attached: {4,5,6,7,} Cache: {1,2,3,} Pool: {0,}") << fields;

        list.bound.clear();
        list.SmothScrollTo(3);
        RunSeconds(3);
        // Rows 2 and 3 come back out of the cache, while 7 and then 6 go in behind 1. Nothing has
        // to be taken from the pool, so no row is bound again.
        EXPECT_EQ(list.ToString(), "Attached: {2,3,4,5,} Cache: {1,7,6,} Pool: {0,}") << fields;
        EXPECT_TRUE(list.bound.empty());
        Engine::DestroyNow(NodeAt("Canvas"));
    }
}

TEST_F(RowRecycler, RefusesAPositionPastTheEndAndKeepsScrolling) {
    TallRows& list = MakeList();
    // With 20 items the last position is 19. The refused call binds nothing beyond the first three
    // rows, and scrolling still works after it.
    list.OnDataChange(20);
    EXPECT_EQ(list.bound, (std::vector{0, 1, 2}));

    list.ScrollBy({0, 1});
    RunSeconds(8);
    EXPECT_EQ(list.bound.back(), 19);

    list.count = 0;
    list.NotifyDatasetChanged();
    RunFrames();
    // Grid is not in the spawned text but is made by the list itself, and it must lose its rows
    // when the count drops to 0.
    EXPECT_EQ(NodeAt("Grid").ChildCount(), 0);
}

using DisplaySet = EngineTest;

TEST_F(DisplaySet, ReusesItsDisplaysInOrderAndCopiesTheLastForMore) {
    Node& parent = Spawn("{name: Set, children: [{name: A, Text: {}}, {name: B, active: false, Text: {}}]}");
    ListDisplaySet<std::string, Engine::Text> set;
    set.Initialize(parent);
    // A second Initialize changes nothing: the set goes on using the labels under the first
    // parent.
    set.Initialize(Spawn("name: Other"));
    const auto show = [&](const std::vector<std::string>& items) {
        set.Show(items, [](const std::string& item, Engine::Text& label) { label.SetText(item); });
        std::string shown;
        for (const auto& label : set.Displays()) {
            shown += label->Name() + label->GetText();
        }
        return shown;
    };
    // There are two labels for three items, so B is copied, name included. B also started inactive
    // and is put to use all the same.
    EXPECT_EQ(show({"1", "2", "3"}), "A1B2B3");
    EXPECT_EQ(show({"4"}), "A4");
    EXPECT_EQ(show({}), "");
    // Showing fewer items, or none, keeps the spare labels, so the two originals and the copy are
    // still there.
    EXPECT_EQ(parent.ChildCount(), 3);
}

}  // namespace
