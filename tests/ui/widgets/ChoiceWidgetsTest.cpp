/*
 * Drives a BarMeter and a group of SelectableDisplay nodes through two small components that
 * record the calls they receive. Lamp keeps the name of its last change and the last index it was
 * given, while Choice counts its notifications and can refuse a selection. Both are registered,
 * and the scene text handed to Spawn attaches them by name. Each test then changes the widget and
 * compares what was recorded.
 */
#include "engine/reflection/Reflect.h"
#include "support/EngineTest.h"
#include "ui/widgets/BarMeter.h"
#include "ui/widgets/SelectableDisplay.h"

namespace {

class Lamp : public Engine::Component, public BarMeter::Bar {
public:
    static void Describe(Engine::TypeBuilder<Lamp>& /*type*/) {}

    void OnInitialize(int /*index*/) override {}
    Tamsel::Callback OnShowAnimated() override { return Note("fade in"); }
    Tamsel::Callback OnHideAnimated() override { return Note("fade out"); }
    void OnShow() override { Note("on"); }
    void OnHide() override { Note("off"); }
    void OnUpdate(int index) override { lastLit = index; }

    std::string state;
    int lastLit = 0;

private:
    // Each change overwrites the one before, so a test sees just the last call, and the callback
    // handed back is empty.
    Tamsel::Callback Note(const char* change) {
        state = change;
        return {};
    }
};

class Choice : public Engine::Component, public SelectableDisplay::Selectable {
public:
    static void Describe(Engine::TypeBuilder<Choice>& /*type*/) {}

    void OnSelect() override { ++selections; }
    bool IsSelectable() override { return isOpen; }
    void OnDisplaySelect() override { ++looks; }

    bool isOpen = true;
    int selections = 0;
    int looks = 0;
};

ULVARO_REGISTER(Lamp);
ULVARO_REGISTER(Choice);

using ChoiceWidgets = EngineTest;

TEST_F(ChoiceWidgets, AMeterGrowsItsRowAndAnimatesOnlyWhatChangesInView) {
    auto& row = Spawn("{name: Row, children: [{name: Bar, Lamp: {}}]}");
    const auto states = [&] {
        std::string all;
        // Inactive lamps are included because one is switched off below and its state must still
        // be in the text.
        for (const auto& lamp : row.FindAllBelow<Lamp>(Engine::Include::Inactive)) {
            all += lamp->state + ";";
        }
        return all;
    };
    BarMeter meter;
    meter.SetParent(row);
    meter.SetBars(3);
    // Five is more than the three bars, so all three light, and the first is told 2, the index of
    // the last lit one.
    meter.ShowBars(5, true);
    EXPECT_EQ(states(), "on;on;on;");
    EXPECT_EQ(row.Child(0).Find<Lamp>()->lastLit, 2);

    // Bar 0 stays lit and gets no new call, bar 1 is in view and fades, and bar 2 is inactive, so
    // it goes off without animation.
    row.Child(2).SetActive(false);
    meter.ShowBars(1, true);
    EXPECT_EQ(states(), "on;fade out;off;");

    meter.SetBars(1);
    EXPECT_EQ(row.FindAllBelow<Lamp>().size(), 1u);
}

TEST_F(ChoiceWidgets, AGroupHasOneSelectionAndNotifiesOnlyANewOne) {
    auto& group = Spawn(R"(
name: Group
children:
  - {name: A, Choice: {}, SelectableDisplay: {selectionGroup: ..}}
  - {name: B, Choice: {}, SelectableDisplay: {selectionGroup: ..}})");
    auto& a = At<Choice>("A");
    auto& b = At<Choice>("B");
    // VisualSelect selects A without calling OnSelect, which is why a.selections is still 0 at the
    // end.
    At<SelectableDisplay>("A").VisualSelect();
    b.isOpen = false;
    At<SelectableDisplay>("B").OnTapSelect();
    EXPECT_EQ(SelectableDisplay::GetSelected<Choice>(group), &a);

    b.isOpen = true;
    At<SelectableDisplay>("B").OnTapSelect();
    // B is already selected by the first tap, so this one must not raise b.selections above 1.
    At<SelectableDisplay>("B").OnTapSelect();
    EXPECT_EQ(SelectableDisplay::GetSelected<Choice>(group), &b);
    EXPECT_EQ(a.selections, 0);
    EXPECT_EQ(a.looks, 2);
    EXPECT_EQ(b.selections, 1);

    At<SelectableDisplay>("B").Deselect();
    EXPECT_FALSE(SelectableDisplay::GetSelected(group));
}

}  // namespace
