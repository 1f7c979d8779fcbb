/*
 * Feeds pointer, wheel and key input to a small scene and checks which buttons, lists and text
 * fields respond. Every button in the scene appends its name to one shared string, so an empty
 * string means that no click was heard. The helpers run frames after each input, and the tests
 * read the outcome only afterwards. Lists and fields are observed through their change events as
 * well as their state.
 */
#include "engine/graphics/Graphic.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/HitTest.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollView.h"
#include "support/EngineTest.h"
#include "support/Pointing.h"

namespace {

using namespace Engine;

/// A list 400 high over content 1400 high, with a button in view and one below it, beside a free button.
class Pointing : public EngineTest {
protected:
    Pointing() {
        Spawn(R"(
Canvas: {}
children:
  - name: List
    Rect: {size: 400}
    Image: {hitTarget: true}
    Mask: {}
    ScrollView: {content: Content}
    children:
      - name: Content
        Rect: {anchor: stretch_top, pivot: [0.5, 1], size: [0, 1400]}
        children:
          - {name: Near, Rect: {anchor: top, position: [0, -200], size: 200}, Image: {hitTarget: true}, Button: {}}
          - {name: Far, Rect: {anchor: top, position: [0, -600], size: 200}, Image: {hitTarget: true}, Button: {}}
  - name: Free
    Rect: {position: [0, 600], size: 200}
    Button: {}
    CanvasGroup: {}
    children: [{name: Face, Rect: {size: 200}, Image: {hitTarget: true}}, {name: Shine, Rect: {size: 200}, Image: {}}])");
        // With the list centred at 0, its view spans y -200 to 200. The content hangs from the top
        // edge, so Near is centred at 200 - 200 = 0 and Far at 200 - 600 = -400, outside the mask.
        for (const auto& button : FindAllInScene<Button>()) {
            button->clicked.Add(*button, [this, button] { clicks += button->Name(); });
        }
        RunFrames();
    }

    std::string Tap(std::string_view name) {
        QueueTap(NodeAt(name));
        RunFrames();
        // Hands over the names and empties the string, so that the next tap starts from nothing.
        return std::exchange(clicks, "");
    }

    /// Presses a node and moves the pointer, in this many frames, without releasing it.
    void Drag(std::string_view name, Vec2 by, int frames = 5) {
        // Both ends are worked out before the press, because dragging a list moves the node they
        // are measured from.
        const Vec2 from = ScreenPointOf(NodeAt(name));
        const Vec2 to = ScreenPointOf(NodeAt(name), by);
        input.PressPointer(from);
        for (int frame = 1; frame <= frames; ++frame) {
            input.MovePointer(Lerp(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
            RunFrames();
        }
    }

    void Release() {
        // Releases where the last move left the pointer, so the drag decides what lies under it.
        input.ReleasePointer(input.PointerPosition());
        RunFrames();
    }

    Input& input = Input::Main();
    std::string clicks;
};

TEST_F(Pointing, ATapRisesFromTheTopmostHitTargetThatIsNotClipped) {
    // Shine is the later child, drawn over Face, but is no hit target, so Face is hit; the click
    // then rises to the button on its parent.
    EXPECT_EQ(HitAt(NodeAt("Free").Position())->Name(), "Face");
    EXPECT_EQ(Tap("Free"), "Free");
    EXPECT_EQ(Tap("Near"), "Near");
    EXPECT_EQ(Tap("Far"), "");

    At<CanvasGroup>("Free").hitTarget = false;
    EXPECT_EQ(Tap("Free"), "");
    At<Button>("Near").SetInteractable(false);
    EXPECT_EQ(Tap("Near"), "");
}

TEST_F(Pointing, APressClicksOnlyWhenReleasedOnItsButton) {
    // The button is 200 wide: 60 from its middle is still on it, while 300 is beyond its edge.
    Drag("Free", {60, 0});
    Release();
    EXPECT_EQ(std::exchange(clicks, ""), "Free");

    Drag("Free", {300, 0});
    Release();
    // An empty offset presses without moving, so the release would click if the pointer were not
    // cancelled first.
    Drag("Free", {});
    input.CancelPointer();
    Release();
    Drag("Free", {});
    // The button goes away between press and release; the release must cope with a target that no
    // longer exists.
    DestroyNow(NodeAt("Free"));
    Release();
    EXPECT_EQ(clicks, "");
}

TEST_F(Pointing, AListenerAddedDuringAClickWaitsForTheNext) {
    Button& button = At<Button>("Free");
    // Every click adds one more listener. The first tap adds one that stays silent; the second tap
    // runs that one and adds another, hence a single "!".
    button.clicked.Add(button, [&] { button.clicked.Add(button, [&] { clicks += "!"; }); });
    EXPECT_EQ(Tap("Free"), "Free");
    EXPECT_EQ(Tap("Free"), "Free!");
}

TEST_F(Pointing, ADragThatBeginsOnAButtonFlingsItsListInstead) {
    ScrollView& list = At<ScrollView>("List");
    Drag("Near", {0, 150});
    const float released = list.NormalizedPosition().y;
    // The content overhangs the view by 1400 - 400 = 1000, so 0.88 means 120 scrolled, which is
    // four of the drag's five steps of 30.
    EXPECT_NEAR(released, 0.88f, 0.01f);
    Release();
    RunSeconds(4);
    // The list coasts at least another 200 units after the release and has come to a full stop
    // within the four seconds.
    EXPECT_LT(list.NormalizedPosition().y, released - 0.2f);
    EXPECT_EQ(list.velocity, Vec2{});
    EXPECT_EQ(clicks, "");
}

TEST_F(Pointing, WhatAListDoesBeyondItsEnd) {
    struct Case {
        ScrollView::Movement movement;
        bool gives;
        bool returns;
    };
    using enum ScrollView::Movement;
    ScrollView& list = At<ScrollView>("List");
    // The cases share one list, so Free must come last: it leaves the list beyond its end, while
    // the others bring it back to 1 for the next case.
    for (const auto [movement, gives, returns] :
         {Case{Elastic, true, true}, {Clamped, false, true}, {Free, true, false}}) {
        list.movement = movement;
        Drag("List", {0, -150});
        EXPECT_EQ(list.NormalizedPosition().y > 1, gives);
        Release();
        RunSeconds(2);
        EXPECT_EQ(std::abs(list.NormalizedPosition().y - 1) < 1e-4f, returns);
    }
}

TEST_F(Pointing, AListAnnouncesWritesAndTheWheelButNotRest) {
    ScrollView& list = At<ScrollView>("List");
    std::vector<float> heard;
    list.valueChanged.Add(list, [&](Vec2 position) { heard.push_back(position.y); });
    list.SetVerticalPosition(0.5f);
    EXPECT_EQ(heard.size(), 1U);
    // A turn this large runs to the bottom, position 0, and is heard once; the frames of rest
    // after it add nothing.
    input.TurnWheel(ScreenPointOf(list.GetNode()), -100);
    RunFrames(10);
    list.content->SetSize({400, 100});
    EXPECT_EQ(heard, (std::vector{0.5f, 0.0f}));
    // Content of 100 is shorter than the view of 400, so there is nothing to scroll and the
    // position reads as the top.
    EXPECT_EQ(list.NormalizedPosition(), (Vec2{0, 1}));
}

TEST_F(Pointing, AFieldTakesWholePrintableCharactersWhileItHasTheFocus) {
    Spawn("{Canvas: {}, children: [{name: Name, template: templates/input_field, InputField: {characterLimit: 4}}]}");
    InputField& field = At<InputField>("Name");
    std::string heard;
    field.valueChanged.Add(field, [&](const std::string& text) { heard += text + " "; });

    input.EnterText("early");
    Tap("Name");
    // The line feed and the stray byte are dropped, and the limit counts characters rather than
    // bytes: Z, o, ë and ñ fill it, so x and the later y find no room. Backspace then removes both
    // bytes of ñ.
    input.EnterText("Zo\n\xffëñx");
    input.EnterText("y");
    input.PressKey(Key::Backspace);
    // Tapping elsewhere takes the focus away, so "late" is ignored just as "early" was before the
    // field had it.
    Tap("Free");
    input.EnterText("late");
    RunFrames();
    EXPECT_EQ(heard, "Zoëñ Zoë ");
}

}  // namespace
