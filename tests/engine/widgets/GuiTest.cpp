/*
 * Drives the immediate-mode GUI through simulated pointer, wheel and key input and checks what its
 * controls report. A test stores a drawing function in the panel, which the GUI calls back on its
 * passes; input is then fed in and frames are run so that it takes effect. The function captures
 * the test's locals by reference, so results land in them directly. A scene button beneath the GUI
 * counts the taps that get through to it.
 */
#include "engine/widgets/Gui.h"

#include "engine/graphics/Camera.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Input.h"
#include "support/EngineTest.h"
#include "support/Pointing.h"

namespace {

using namespace Engine;

/// Draws whatever the test asks for on each pass.
class Panel : public Component, public Gui::Hook {
public:
    void OnGui(Gui& gui) override {
        // The function is empty until a test sets it, and calling an empty std::function throws.
        if (draw) {
            draw(gui);
        }
    }

    std::function<void(Gui&)> draw;
};

class GuiTest : public EngineTest {
protected:
    GuiTest() {
        Spawn(R"(
Canvas: {}
children:
  - {name: Under, Rect: {size: 1080}, Image: {hitTarget: true}, Button: {}})");
        // A tap that reaches the scene is counted here, so a count of zero shows that the GUI kept
        // it.
        At<Button>("Under").clicked.Add(At<Button>("Under"), [this] { ++sceneClicks; });
        Node& node = Spawn("name: Panel");
        panel = &node.Add<Panel>();
        Gui::Main().Join(*panel);
    }

    /// Pixels from the lower left, for a point of the GUI at the identity.
    static Vec2 ScreenOf(Vec2 gui) { return {gui.x, Camera::Main().ScreenSize().y - gui.y}; }

    // Press and release both arrive before any frame runs, so the control must recognise a tap
    // without seeing the pointer held for a frame.
    void Tap(Vec2 gui) {
        Input::Main().PressPointer(ScreenOf(gui));
        Input::Main().ReleasePointer(ScreenOf(gui));
        RunFrames();
    }

    // Gives the first control with this caption, or null if none is listed. Look it up anew after
    // running frames rather than keep the pointer, as the list follows what is drawn.
    const Gui::Control* Shown(std::string_view caption) const {
        for (const Gui::Control& control : Gui::Main().Controls()) {
            if (control.caption == caption) {
                return &control;
            }
        }
        return nullptr;
    }

    Panel* panel = nullptr;
    int sceneClicks = 0;
};

TEST_F(GuiTest, ATapOnAControlActivatesItOnceAndNeverReachesTheSceneBelow) {
    int presses = 0;
    // The function can run more than once, so results are added up; a press reported on two passes
    // would show as 2.
    panel->draw = [&](Gui& gui) { presses += gui.Button({100, 100, 80, 20}, "Go") ? 1 : 0; };
    RunFrames();
    Tap({140, 110});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sceneClicks, 0);
    // Further frames without input must not report the same press again.
    RunFrames(3);
    EXPECT_EQ(presses, 1);

    // Beside it, the scene has the tap.
    Tap({300, 400});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sceneClicks, 1);

    // A press that slides off before its release activates nothing.
    Input::Main().PressPointer(ScreenOf({140, 110}));
    RunFrames();
    // The release lands beside the control, and the scene gets no click either, since the press
    // did not begin there.
    Input::Main().ReleasePointer(ScreenOf({400, 400}));
    RunFrames();
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(sceneClicks, 1);
}

TEST_F(GuiTest, AUsedEventReachesNoLaterControlAndAScaledControlIsHitWhereItIsDrawn) {
    int first = 0;
    int second = 0;
    panel->draw = [&](Gui& gui) {
        gui.SetScale(3);
        // Both buttons share one rectangle, so only the used event keeps B from reporting the same
        // tap.
        if (gui.Button({10, 10, 40, 20}, "A")) {
            ++first;
            gui.UseEvent();
        }
        second += gui.Button({10, 10, 40, 20}, "B") ? 1 : 0;
    };
    RunFrames();
    ASSERT_NE(Shown("A"), nullptr);
    EXPECT_EQ(Shown("A")->pixels, (GuiRect{30, 30, 120, 60}));
    // At scale 3 the button spans x 30 to 150 and y 30 to 90, which holds this point; unscaled it
    // would end at x 50 and y 30 and be missed.
    Tap({140, 80});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(GuiTest, ATogglesStateAndTextFieldsTakeTheKeysWhileTheyHaveTheFocus) {
    bool isOn = false;
    std::string text = "4";
    panel->draw = [&](Gui& gui) {
        // The control keeps no state of its own here: the new value is returned and handed in
        // again on the next pass.
        isOn = gui.Toggle({0, 0, 100, 20}, isOn, "Mode");
        gui.BeginArea({0, 40, 300, 100});
        gui.BeginHorizontal();
        text = gui.LayoutTextField("amount", text);
        gui.LayoutButton("Set");
        gui.EndHorizontal();
        gui.EndArea();
    };
    RunFrames();
    Tap({10, 10});
    EXPECT_TRUE(isOn);
    Tap({10, 10});
    EXPECT_FALSE(isOn);

    // No field has been tapped yet, so this text goes nowhere.
    Input::Main().EnterText("x");
    RunFrames();
    EXPECT_EQ(text, "4");
    // The area begins at y 40, so this point lies 10 below its top, within the text field at the
    // left of the row.
    Tap({20, 50});
    // Backspace takes away the "4" and the typed text follows, which gives "12" and not "412".
    Input::Main().PressKey(Key::Backspace);
    Input::Main().EnterText("12");
    RunFrames();
    EXPECT_EQ(text, "12");
    // The row's button follows the field, and a tap elsewhere ends the typing.
    ASSERT_NE(Shown("Set"), nullptr);
    EXPECT_GT(Shown("Set")->pixels.x, 60);
    Tap({500, 500});
    Input::Main().EnterText("3");
    RunFrames();
    EXPECT_EQ(text, "12");
}

TEST_F(GuiTest, ATextAreaDrawsOnlyTheLinesInViewAndScrollsWithTheWheel) {
    std::string text;
    for (int line = 0; line < 1000; ++line) {
        text += "line " + std::to_string(line) + "\n";
    }
    Vec2 scroll;
    panel->draw = [&](Gui& gui) {
        gui.BeginArea({0, 0, gui.ScreenSize().x, gui.ScreenSize().y});
        gui.LayoutTextArea(text, gui.ScreenSize().x / 2, scroll);
        gui.EndArea();
    };
    RunFrames();
    Input::Main().TurnWheel(ScreenOf({100, 100}), -2);
    RunFrames();
    // Two notches down move the text by six lines, three to a notch.
    EXPECT_EQ(scroll.y, 6 * Gui::kLineHeight);
    EXPECT_EQ(sceneClicks, 0);
    // Ten notches back would go far above the start; the position stops at 0.
    Input::Main().TurnWheel(ScreenOf({100, 100}), 10);
    RunFrames();
    EXPECT_EQ(scroll.y, 0);
}

TEST_F(GuiTest, ATextAreaBreaksEachLineToItsWidthAndLosesNothing) {
    Gui& gui = Gui::Main();
    constexpr float kWidth = 200;
    const std::string words = "Log:   The stored location is 17742156.00008889 hours old, and no payment service";
    const std::string word(300, 'x');
    const std::string cyrillic = "Переподключение к серверу не удалось, попробуйте ещё раз";
    const std::string text = words + "\n\n" + word + "\n" + cyrillic + "\nshort";
    // Each entry is a begin and an end offset into the text, with the end excluded.
    const auto& lines = gui.WrapLines(text, kWidth);

    std::string joined;
    std::size_t lineEnd = 0;
    for (const auto& [begin, end] : lines) {
        const std::string_view piece = std::string_view(text).substr(begin, end - begin);
        EXPECT_LE(gui.TextWidth(piece), kWidth) << piece;
        // Words break only after a space; a word too wide for a line breaks within.
        if (end < text.size() && text[end] != '\n' && piece.find('x') == std::string_view::npos) {
            EXPECT_EQ(piece.back(), ' ') << piece;
        }
        // A gap of one byte between two pieces is a line feed that belongs to neither, so it is
        // put back; pieces cut by wrapping touch and are joined directly. An empty line is a piece
        // whose begin equals its end.
        joined += (begin == lineEnd + 1 ? "\n" : "") + std::string(piece);
        lineEnd = end;
    }
    EXPECT_EQ(joined, text);
    // The text has five lines of its own, and 300 x's need at least their total width divided by
    // 200 in pieces, so the other long lines must have wrapped too.
    EXPECT_GT(lines.size(), 5 + 300 * gui.TextWidth("x") / kWidth);
    EXPECT_EQ(std::string_view(text).substr(lines.back().first), "short");
}

TEST_F(GuiTest, AReleaseIsSeenForTheFrameItHappensIn) {
    Input& input = Input::Main();
    QueueTap(NodeAt("Under"));
    RunFrames();
    // The flag lasts for one frame: the next run without input clears it.
    EXPECT_TRUE(input.WasReleased());
    EXPECT_FALSE(input.WasDragReleased());
    RunFrames();
    EXPECT_FALSE(input.WasReleased());
}

}  // namespace
