/*
 * Tests the QA overlay: how it finds hooks and buttons in the scene, calls a hook with typed text,
 * collects the log and lays out its controls. Small registered components stand in for game
 * classes, and the fixture spawns them before the overlay and then runs frames, so that its search
 * has something to find. The rows are then called through the overlay's static functions, with the
 * effects read back from the component and from the captured log. The last test leaves the fixture
 * and drives the real game at two screen sizes.
 */
#include "qa/zekko/ManualTestManager.h"

#include <set>
#include <thread>

#include "drive/Driver.h"
#include "drive/Script.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"

namespace {

using namespace Engine;
using Zekko::ManualTestManager;

/// Hooks of every kind of parameter, and a button that shows while `shown` is set.
class Probe : public Component, public Zekko::Testable {
public:
    // The cases differ in small ways that the tests rely on: a hook without a name, one with a
    // name, and one whose name is set but empty. Press is described twice as a button, once shown
    // by a field that exists and once by one that does not.
    static void Describe(TypeBuilder<Probe>& type) {
        type.Field("shown", &Probe::shown)
            .Method("SetScore", &Probe::SetScore, Zekko::TestHookAttribute{})
            .Method("Mixed", &Probe::Mixed, Zekko::TestHookAttribute{.name = "Mix"})
            .Method("Nothing", &Probe::Nothing, Zekko::TestHookAttribute{})
            .Method("Named", &Probe::Named, Zekko::TestHookAttribute{.name = ""})
            .Method("Press", &Probe::Press, Zekko::ButtonAttribute{"Go", {}, {}, "shown"})
            .Method("Hidden", &Probe::Press, Zekko::ButtonAttribute{"Elsewhere", {}, {}, "nosuch"});
    }

    // Returns the new total, so a call shows both in the field and in the logged result.
    int SetScore(int score) { return calls += score; }
    void Mixed(float amount, Ref<Rect> rect, std::string text) {
        mixed = amount;
        mixedRect = static_cast<bool>(rect);
        mixedText = std::move(text);
    }
    Ref<Node> Nothing() { return nullptr; }
    void Named() {}
    void Press() { ++presses; }

    bool shown = true;
    int calls = 0;
    float mixed = 0;
    // Starts as true, so that false can only come from a call that passed no object.
    bool mixedRect = true;
    std::string mixedText;
    int presses = 0;
};

/// Carries two hook attributes on one method.
class Doubled : public Component, public Zekko::Testable {
public:
    // The same attribute twice on one method, which the overlay must refuse when it searches.
    static void Describe(TypeBuilder<Doubled>& type) {
        type.Method("Twice", &Doubled::Twice, Zekko::TestHookAttribute{}, Zekko::TestHookAttribute{});
    }
    void Twice() {}
};

/// Has hooks but is not testable.
class Untested : public Component {
public:
    static void Describe(TypeBuilder<Untested>& type) {
        type.Method("Hidden", &Untested::Hidden, Zekko::TestHookAttribute{});
    }
    void Hidden() {}
};

// The scene texts below name these classes, so they have to be registered under those names.
ULVARO_REGISTER(Probe);
ULVARO_REGISTER(Doubled);
ULVARO_REGISTER(Untested);

class ManualTestManagerTest : public EngineTest {
protected:
    // Builds the common scene and returns the overlay found in it. B is spawned before A, and A is
    // inactive, so the tests can tell scene order from spawn order and see that inactive nodes are
    // searched too. The overlay comes last, followed by frames in which it does its search.
    ManualTestManager& Overlay(const std::string& fields = "{showQA: true}") {
        Spawn("{name: B, Probe: {}, Untested: {}}");
        Spawn("{name: A, active: false, Probe: {}}");
        Spawn("{name: QA, ManualTestManager: " + fields + "}");
        RunFrames();
        return At<ManualTestManager>("QA");
    }

    static std::vector<std::string> Names(const ManualTestManager& overlay) {
        std::vector<std::string> names;
        for (const Zekko::ZekkoMethod& hook : overlay.TestableMethods()) {
            names.push_back(ManualTestManager::DisplayName(hook));
        }
        return names;
    }
};

TEST_F(ManualTestManagerTest, FindsTheHooksOfTestableComponentsActiveOrNotInDiscoveryOrder) {
    const ManualTestManager& overlay = Overlay();
    // Two probes count; Untested sits on B with a hook but lacks the Testable base, so neither it
    // nor its "Hidden" hook may appear.
    ASSERT_EQ(overlay.Testables().size(), 2u);
    EXPECT_EQ(overlay.Testables()[0]->GetNode().Name(), "A");
    // Discovery order is the scene's; an empty name stays empty, and no name is the method's in title words.
    EXPECT_EQ(Names(overlay),
              (std::vector<std::string>{"Set Score", "Mix", "Nothing", "", "Set Score", "Mix", "Nothing", ""}));
    // Two probes with two button attributes each make four. A property name that matches no field
    // leaves a null property instead of dropping the button.
    ASSERT_EQ(overlay.QAButtonMethods().size(), 4u);
    EXPECT_NE(overlay.QAButtonMethods()[0].shouldShowProperty, nullptr);
    EXPECT_EQ(overlay.QAButtonMethods()[1].shouldShowProperty, nullptr);
}

TEST_F(ManualTestManagerTest, AReleaseRunLooksForNothingAndAMethodWithTwoHooksIsAnError) {
    // With showQA left out there is no search and no Gui is provided. The search is therefore
    // called by hand below to reach the error for the doubled attribute.
    const ManualTestManager& overlay = Overlay("{}");
    EXPECT_TRUE(overlay.Testables().empty());
    EXPECT_EQ(Provided<Gui>(), nullptr);

    Spawn("{name: Twice, Doubled: {}}");
    EXPECT_THROW(At<ManualTestManager>("QA").FindTestables(), std::logic_error);
}

TEST_F(ManualTestManagerTest, ARowCallsItsHookWithTheTypedArgumentsAndLogsTheResult) {
    const ManualTestManager& overlay = Overlay();
    // The order of hooks is not that of Testables(): the first testable sits on A, yet the calls
    // of this test land on B.
    const Zekko::ZekkoMethod& score = overlay.TestableMethods()[0];
    auto arguments = ManualTestManager::MakeParameters("Set Score", *score.method);
    ASSERT_EQ(arguments.Length(), 1u);
    arguments.SetText(0, "7");
    // The second text must not replace the first: calls goes from 0 to 7, and the 7 that SetScore
    // returns is what gets logged.
    arguments.SetText(0, "-");  // no number: kept
    ManualTestManager::Call(score, arguments);
    EXPECT_EQ(At<Probe>("B").calls, 7);
    EXPECT_EQ(TakeLog(Log::Level::Log), (std::vector<std::string>{"Zekko call returned: 7"}));

    // A float, an object that gets no field and is passed as none, and a text.
    const Zekko::ZekkoMethod& mix = overlay.TestableMethods()[1];
    auto mixed = ManualTestManager::MakeParameters("Mix", *mix.method);
    // The Rect parameter still takes a place although it has no field, so indexes follow the
    // method's parameters and the text is number 2, not 1.
    ASSERT_EQ(mixed.Length(), 3u);
    mixed.SetText(0, "2.5");
    mixed.SetText(2, "hello");
    ManualTestManager::Call(mix, mixed);
    EXPECT_EQ(At<Probe>("B").mixed, 2.5f);
    EXPECT_FALSE(At<Probe>("B").mixedRect);
    EXPECT_EQ(At<Probe>("B").mixedText, "hello");
    // The earlier TakeLog emptied the captured lines, so an empty log here means that a void hook
    // reports no result.
    EXPECT_TRUE(TakeLog(Log::Level::Log).empty());

    const Zekko::ZekkoMethod& nothing = overlay.TestableMethods()[2];
    ManualTestManager::Call(nothing, ManualTestManager::MakeParameters("Nothing", *nothing.method));
    // A hook that returns an empty reference does log a line, with nothing after the colon. That
    // sets it apart from a void one.
    EXPECT_EQ(TakeLog(Log::Level::Log), (std::vector<std::string>{"Zekko call returned: "}));
}

TEST_F(ManualTestManagerTest, TheConsoleTakesEveryLineNewestFirstFromAnyThread) {
    ManualTestManager& overlay = Overlay("{showOnBuild: true}");
    // Puts a known text in place, so the next check shows both the form of an entry and that it
    // goes in front, with a blank line between.
    overlay.SetLogList("f");
    Log::Warning("x");
    EXPECT_EQ(overlay.GetLogList(), "Warning:   x\n\nf");

    // Emptied so that the count below covers the threads' lines alone. Four threads of 200 lines
    // must give exactly 800; a line lost or torn by two writers at once would lower the count.
    overlay.SetLogList("");
    std::vector<std::thread> writers;
    writers.reserve(4);
    for (int thread = 0; thread < 4; ++thread) {
        writers.emplace_back([] {
            for (int line = 0; line < 200; ++line) {
                Log::Info("line");
            }
        });
    }
    // All writers must have ended before the text is read, or the count would depend on timing.
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::string text = overlay.GetLogList();
    std::size_t count = 0;
    for (std::size_t at = text.find("Log:   line"); at != std::string::npos; at = text.find("Log:   line", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 800u);

    // Each entry takes 28 characters and two line breaks, so this writes about 300000 characters.
    // The console must cut its text to the bound instead of growing with the log.
    for (int line = 0; line < 10000; ++line) {
        Log::Info("a line of the console");
    }
    EXPECT_LE(overlay.GetLogList().size(), ManualTestManager::kLogBound);
    TakeLog(Log::Level::Log);
}

TEST_F(ManualTestManagerTest, QAButtonsShowWhileTheModeIsOnAndTheirPropertySaysSo) {
    ManualTestManager& overlay = Overlay();
    // Reads the controls as they stand at the moment of the call, so each change of a field below
    // needs RunFrames before the captions are read again.
    const auto captions = [] {
        std::vector<std::string> found;
        for (const Gui::Control& control : Gui::Main().Controls()) {
            found.push_back(control.caption);
        }
        return found;
    };
    RunFrames();
    EXPECT_EQ(captions(), (std::vector<std::string>{"QA Mode"}));
    overlay.enableQAOptions = true;
    RunFrames();
    // A's node is inactive; B's "Go" shows while its property does, and "Elsewhere" names no property.
    EXPECT_EQ(captions(), (std::vector<std::string>{"QA Mode", "Go", "Elsewhere"}));
    // Only the button tied to this property goes away. The one with the unknown property has
    // nothing to hide it and stays.
    At<Probe>("B").shown = false;
    RunFrames();
    EXPECT_EQ(captions(), (std::vector<std::string>{"QA Mode", "Elsewhere"}));
}

TEST(QAOverlay, TheHookColumnLeavesEveryQAButtonUncoveredAtBothSizes) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap: with x 0
    // and width 10 beside x 10, the test 10 < 10 fails.
    const auto overlaps = [](GuiRect a, GuiRect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    const std::set<std::string> qaButtons{"+", "-", "Win", "Lose"};
    const std::set<std::string> beside{"QA Mode", "Hooks", "Clear"};
    for (const Platform::PixelSize size : {Platform::PixelSize{540, 960}, Platform::PixelSize{1080, 2400}}) {
        Drive::Driver driver({.screenSize = size, .isDevelopmentRun = true, .buildConfiguration = "QA"});
        // The steps below run one after another in this same driver and build on the state left
        // here, so the hook column has to be open again at the end of each step.
        Drive::RunScript(driver, "give powerups/swap 3\nwait 1\ngui-tap \"QA Mode\"\ngui-tap \"Hooks\"\nwait 0.2");
        // On the map beside the counters, over the inventory's powerup cells, and in a game beside the stars.
        for (const std::string step :
             {"", "gui-tap Hooks\ntap InventoryTab\nwait 1\ngui-tap Hooks", "duel mine powerups/swap\nwait 2"}) {
            Drive::RunScript(driver, step + "\nwait 0.2");
            const auto& controls = Gui::Main().Controls();
            int buttons = 0;
            int rows = 0;
            for (const Gui::Control& button : controls) {
                if (!qaButtons.contains(button.caption)) {
                    continue;
                }
                ++buttons;
                for (const Gui::Control& row : controls) {
                    // Whatever is not a text area, a QA button or one of the overlay's own top
                    // controls is taken for a row of the column. A new control of the overlay that
                    // is no row needs its caption in one of the sets.
                    if (row.kind == Gui::Control::Kind::TextArea || qaButtons.contains(row.caption) ||
                        beside.contains(row.caption)) {
                        continue;
                    }
                    // Counts pairs of button and row, not rows: two buttons and six rows give 12.
                    ++rows;
                    EXPECT_FALSE(overlaps(button.pixels, row.pixels))
                        << size.width << " wide: " << button.caption << " under " << row.caption << " " << step;
                }
            }
            // Without these two checks a step that showed no buttons or no column would pass, as
            // there would be nothing to compare.
            EXPECT_GE(buttons, 2) << step;
            EXPECT_GT(rows, 10) << step;
        }
    }
}

}  // namespace
