/*
 * Checks tabs that switch pages, a button that tells a hold from a click, and the painting of
 * images from a colour profile. The tab tests use taps as well as direct page calls, and read the
 * result from the height of each tab's plate and the side of the incoming page. The hold test
 * works with raw pointer presses and releases, and the colour test compares an image's colour and
 * material after each slot has been applied.
 */
#include "engine/graphics/Image.h"
#include "support/EngineTest.h"
#include "support/Pointing.h"
#include "ui/framework/Book.h"
#include "ui/framework/ColorProfileAssign.h"
#include "ui/framework/HoldButton.h"
#include "ui/framework/ToggleButtonAnimatable.h"

namespace {

using namespace Tamsel;

class Tabs : public EngineTest {
protected:
    // B is the default page, so the tests start in the middle of the row and can go either way.
    Tabs() {
        Spawn("template: screens/sound");
        Spawn(R"(
Canvas: {}
children:
  - name: Book
    Rect: {anchor: stretch}
    Book: {defaultPage: B}
    children: [{template: templates/page, name: A}, {template: templates/page, name: B}, {template: templates/page, name: C}]
  - name: Tabs
    Rect: {size: [1080, 196]}
    RowLayout: {}
    children:
      - {template: templates/tab, name: TabA, ToggleButtonAnimatable: {page: ~/Book/A}}
      - {template: templates/tab, name: TabB, ToggleButtonAnimatable: {page: ~/Book/B}}
      - {template: templates/tab, name: TabC, ToggleButtonAnimatable: {page: ~/Book/C}})");
        RunSeconds(1);
    }

    /// The tabs whose plates are raised once all has settled.
    std::string Raised() {
        RunSeconds(1);
        std::string raised;
        for (const auto& tab : NodeAt("Tabs").Children()) {
            // A plate at an anchored height of exactly 0 counts as raised. The names are joined,
            // so a second raised tab would make the comparison fail.
            raised += tab->FindPath("Plate")->GetRect()->AnchoredPosition().y == 0 ? tab->Name() : "";
        }
        return raised;
    }

    /// Taps a page's tab, and gives the side that the page comes from.
    std::string SideOf(const std::string& page) {
        QueueTap(NodeAt("Tab" + page));
        // Five frames catch the page while it is still sliding, when the sign of its x tells the
        // side. The switch is left running, so the next step has to allow for it.
        RunFrames(5);
        return NodeAt(page).Position().x > 0 ? "right" : "left";
    }
};

using Buttons = EngineTest;
using ColorProfiles = EngineTest;

TEST_F(Tabs, PagesSlideInFromTheirOwnSideAndExactlyOneTabLooksActive) {
    EXPECT_EQ(Raised(), "TabB");
    EXPECT_EQ(SideOf("C"), "right");
    // Comes while the switch to C is still under way and is dropped, not queued, so C's tab is the
    // raised one afterwards.
    QueueTap(NodeAt("TabA"));  // Too soon.
    EXPECT_EQ(Raised(), "TabC");
    EXPECT_EQ(SideOf("A"), "left");
    EXPECT_EQ(Raised(), "TabA");
    // No tab is tapped here, so the tabs must follow the book itself and not just their own
    // clicks.
    At<Page>("B").GoTo();
    EXPECT_EQ(Raised(), "TabB");
}

TEST_F(Buttons, AHoldSwallowsOnlyItsOwnClick) {
    const Engine::Node& node = Spawn(R"(
Canvas: {}
children:
  - name: Hold
    Rect: {size: 200}
    Image: {hitTarget: true}
    HoldButton: {holdTime: 0.5, onHold: [{target: Lamp, call: Node.SetActive, argument: true}]}
    children: [{name: Lamp, active: false}])");
    int clicks = 0;
    At<HoldButton>("Hold").clicked.Add(node, [&] { ++clicks; });
    // The button is 200 wide, so a release 300 to the side falls outside it. Neither kind of
    // release may count as a click, or cost the next tap its own.
    for (const float releaseOffset : {0.0f, 300.0f}) {
        Engine::Input::Main().PressPointer(ScreenPointOf(node));
        // Longer than the hold time of 0.5, so onHold fires and lights the lamp before the
        // release.
        RunSeconds(0.6f);
        Engine::Input::Main().ReleasePointer(ScreenPointOf(node, {releaseOffset, 0}));
        RunFrames();
        EXPECT_TRUE(NodeAt("Lamp").IsActive());
        // Put out again to show that the short tap does not count as a hold.
        NodeAt("Lamp").SetActive(false);
        QueueTap(node);
        RunSeconds(1);
        EXPECT_FALSE(NodeAt("Lamp").IsActive());
    }
    // One click for the tap in each of the two rounds, and none for the holds.
    EXPECT_EQ(clicks, 2);
}

TEST_F(ColorProfiles, EachSlotPaintsAnImageInItsOwnWay) {
    Spawn("HueMaterials: {invertMaterial: materials/hue_invert}");
    ColorProfile profile;
    profile.color2 = {1, 0, 0, 1};
    profile.hue = {{0, 1, 0, 1}, Hue::Type::Invert};
    // Each image starts as blue with an alpha of 0.25. Multiply gives the profile's alpha of 1
    // times 0.5, dropping the image's own, while keepAlpha keeps 0.25. The gradient is not set in
    // the profile, so that image stays as it was, and the hue changes the colour but not the
    // alpha.
    const std::pair<std::string, Engine::Color> cases[] = {
        {"color: Color2, multiply: [1, 1, 1, 0.5]", {1, 0, 0, 0.5f}},
        {"color: Color2, keepAlpha: true", {1, 0, 0, 0.25f}},
        {"color: Gradient", {0, 0, 1, 0.25f}},
        {"color: Hue", {0, 1, 0, 0.25f}},
    };
    for (const auto& [fields, expected] : cases) {
        const Engine::Node& node = Spawn("{Image: {color: [0, 0, 1, 0.25]}, ColorProfileAssign: {" + fields + "}}");
        ColorProfileAssign::AssignAllComponents(node, profile);
        EXPECT_EQ(node.Find<Engine::Image>()->color, expected) << fields;
        EXPECT_EQ(static_cast<bool>(node.Find<Engine::Image>()->material), fields == "color: Hue");
    }
}

}  // namespace
