/*
 * Runs the developer hooks the way the overlay does and checks what they log and show, then tests
 * the string tools and the session on their own. A hook is found by its node and caption, its
 * parameter row is filled in, and the log is recorded while it runs. The scripts' node starts
 * inactive, so tests that need started scripts switch it on first. The string tools and session
 * tests use a bare engine instead of the game and read its log with TakeLog.
 */
#include <regex>

#include "economy/prizes/PrizeDisplay.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/services/Http.h"
#include "engine/widgets/Gui.h"
#include "foundation/localization/TranslateField.h"
#include "goods/wallet/Ware.h"
#include "profile/persistence/SceneObjectEncoder.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "qa/developer/DeveloperScripts.h"
#include "qa/developer/Session.h"
#include "qa/developer/StringTools.h"
#include "qa/zekko/ManualTestManager.h"
#include "support/EngineTest.h"
#include "support/GameTest.h"
#include "ui/framework/Effect.h"
#include "ui/framework/PopupBook.h"

namespace {

using namespace Engine;
using Zekko::ManualTestManager;

/// The game of a development run, whose overlay lists every hook of the scene.
class DeveloperScriptsTest : public GameTest {
protected:
    DeveloperScriptsTest() : GameTest({.isDevelopmentRun = true}) {}

    // Both names are needed, since a caption such as "Convert" occurs on more than one node. Hooks
    // without an object are passed over, and a missing hook throws with both names instead of
    // giving back nothing.
    static const Zekko::ZekkoMethod& Hook(std::string_view node, std::string_view caption) {
        for (const Zekko::ZekkoMethod& hook : ManualTestManager::Instance()->TestableMethods()) {
            if (hook.testable && hook.testable->GetNode().Name() == node &&
                ManualTestManager::DisplayName(hook) == caption) {
                return hook;
            }
        }
        throw std::invalid_argument(Format("the overlay lists no \"{}\" of {}", caption, node));
    }

    /// Types the arguments into the hook's row, presses it as the overlay does, waits, and gives what was logged.
    std::vector<std::string> Press(std::string_view node, std::string_view caption,
                                   const std::vector<std::string>& arguments = {}, float wait = 0) {
        const Zekko::ZekkoMethod& hook = Hook(node, caption);
        auto row = ManualTestManager::MakeParameters(caption, *hook.method);
        // The arguments fill the row from its first field on. Fields beyond them keep what
        // MakeParameters put there.
        for (std::size_t i = 0; i < arguments.size(); ++i) {
            row.SetText(i, arguments[i]);
        }
        std::vector<std::string> lines;
        // Listens until the function returns, so lines logged during the wait count as well.
        // Errors are recorded too, so a hook that fails shows up as an unexpected line. Warnings
        // are left out.
        const Log::Subscription log([&](Log::Level level, std::string_view line) {
            if (level == Log::Level::Log || level == Log::Level::Error) {
                lines.emplace_back(line);
            }
        });
        ManualTestManager::Call(hook, row);
        if (wait > 0) {
            RunSeconds(wait);
        }
        return lines;
    }

    /// The Popup hook shows a popup, and hides it as soon as its opening is over.
    void ExpectThePopupHookToShowAndHideItsPopup() {
        Press("TestScript", "Popup");
        auto& stars = At<Tamsel::PopupBook>("StarsPopup");
        // A single frame is enough to see the popup showing, and the 2 seconds below outlast its
        // opening, after which it must be hidden again.
        RunFrames();
        EXPECT_TRUE(stars.IsShowingPopup());
        RunSeconds(2);
        EXPECT_FALSE(stars.IsShowingPopup());
    }

    std::vector<std::string> SwitchOn() {
        std::vector<std::string> lines;
        // Subscribes before the node is switched on, so that lines logged by the starting scripts
        // are caught from the first one.
        const Log::Subscription log([&](Log::Level level, std::string_view line) {
            if (level == Log::Level::Log) {
                lines.emplace_back(line);
            }
        });
        // Half a second more than the second after which the effect shows.
        Play("set DeveloperScripts Node.active true\nwait 1.5");
        return lines;
    }
};

TEST_F(DeveloperScriptsTest, TheOverlayListsEveryDeveloperHookWhileNoneOfThemRuns) {
    // Name, and whether the authoring tools may run it too.
    const std::vector<std::tuple<std::string, std::string, bool>> hooks{
        {"Example", "Foobar", false},
        {"Example", "Check Victory", false},
        {"Example", "Harmless Foo Bar", true},
        {"EffectTest", "Play Effect", false},
        {"DuelRankTest", "Show Rank", false},
        {"DuelRankTest", "Change rank", false},
        {"GachaTest", "Draw Prizes", false},
        {"MoverTest", "Move", false},
        {"MultiplayerTest", "Convert", false},
        {"MultiplayerTest", "Randomized", true},
        {"MultiplayerTest", "Show Type", true},
        {"PowerupTest", "Show", false},
        {"StringTools", "Try Json", true},
        {"StringTools", "Convert", true},
        {"StringTools", "Build String", true},
        {"StringTools", "Change", true},
        {"StringTools", "Split", true},
        {"TestConfigurable", "Load Paths", true},
        {"TestLanguage", "Template", false},
        {"TestLanguage", "Read", false},
        {"TestNoise", "Play", false},
        {"TestScript", "Check S M S", false},
        {"TestScript", "Popup", false},
        {"TestScript", "Print Rank", true},
        {"TestScript", "Test getcurrentmethod", true},
        {"TestScript", "Init Random", true},
        {"TestScript", "Get Random", true},
        {"TestScript", "Get Random Range", true},
    };
    for (const auto& [node, caption, editorToo] : hooks) {
        EXPECT_EQ(Hook(node, caption).attribute->executeInEditor, editorToo) << caption;
    }
    int listed = 0;
    for (const Zekko::ZekkoMethod& hook : ManualTestManager::Instance()->TestableMethods()) {
        // Counts the hooks of the nodes directly below DeveloperScripts. The loop above proves
        // that each hook in the table is listed, and this count proves that the overlay lists none
        // the table lacks.
        listed += hook.testable && hook.testable->GetNode().Parent() == &NodeAt("DeveloperScripts") ? 1 : 0;
    }
    EXPECT_EQ(listed, static_cast<int>(hooks.size()));

    EXPECT_FALSE(NodeAt("DeveloperScripts").IsActive());
    // Nothing has started: the interception is made only at the start.
    EXPECT_FALSE(At<InterceptTestScript>("InterceptTest").interceptee.intercept.has_value());
    // The one translatable field, and the test fields with their captions.
    const Type& language = TypeOf<TestLanguageTemplate>();
    EXPECT_NE(language.FindField("loco")->Attribute<Redadaz::TranslateField>(), nullptr);
    // The caption comes from the attribute, not from the field's name, so "tDesignValue" is shown
    // with its words written out.
    EXPECT_EQ(TypeOf<ExampleScript>().FindField("tDesignValue")->Attribute<Zekko::TestHookAttribute>()->name,
              "Test Design Value");
}

TEST_F(DeveloperScriptsTest, SwitchedOnTheStartsLogInOrderAndTheInterceptorRunsTheInterceptedMethod) {
    // Searches anew at each call, because the prizes appear only after the switch. Inactive ones
    // count too, so the empty result before the switch means that none exist, not that they are
    // hidden.
    const auto prizes = [] {
        return NodeAt("RankReward/Panel/Prizes").FindAllBelow<PrizeDisplayer>(Include::Inactive);
    };
    EXPECT_TRUE(prizes().empty());
    // Compares the whole list, so an additional line or another order fails too. The interceptee
    // logs once before the interceptor and once after it, because the interceptor runs the method
    // it replaces.
    EXPECT_EQ(SwitchOn(), (std::vector<std::string>{"Interceptee method called", "Interceptor method called",
                                                    "Interceptee method called", "1_2", "3", "True"}));
    // A second later the effect shows, and the three prize lists show as one with a prize for each currency.
    EXPECT_TRUE(At<Tamsel::Effect>("EffectTest/Burst").IsShowing());
    EXPECT_EQ(prizes().size(), 2u);
}

TEST_F(DeveloperScriptsTest, EachHookLogsWhatItFinds) {
    SwitchOn();
    // One press of a hook and what it must log. An empty list of lines means that the hook must
    // log nothing, and a wait is needed only where lines come in later frames.
    struct Row {
        std::string node;
        std::string caption;
        std::vector<std::string> arguments;
        /// Regular expressions, one for each logged line.
        std::vector<std::string> lines;
        float wait = 0;
    };
    // The rows run in this order in one and the same game, so what a hook changes is still there
    // for the rows after it.
    const std::vector<Row> rows{
        {"Example", "Foobar", {"Grown"}, {"Grown Foo Bar"}},
        {"Example", "Check Victory", {}, {"Run Foo Bar"}},
        {"Example", "Harmless Foo Bar", {}, {"Harmless Foo Bar Run"}},
        // 'f' is 102.
        {"MultiplayerTest", "Randomized", {}, {"0"}},
        // Queued for the main thread, one a fixed step.
        {"MultiplayerTest",
         "Show Type",
         {},
         {"False std::map<std::string, Engine::Ref<Engine::Object>>", "False bool"},
         0.1f},
        {"TestScript", "Print Rank", {"0"}, {"Harbour Harbour III"}},
        {"TestScript", "Print Rank", {"5000"}, {"Summit Summit"}},
        {"TestScript", "Test getcurrentmethod", {}, {"username"}},
        {"TestScript", "Check S M S", {"3"}, {"U3 3"}},
        {"TestScript", "Check S M S", {"0.5"}, {"No price codes make up 0.5"}},
        {"TestScript", "Get Random Range", {}, {"[0-9]"}},
        {"TestScript", "Get Random", {}, {"(0|1|0\\.[0-9]+)"}},
        {"GachaTest", "Draw Prizes", {}, {"\\[Prize: [0-9]+ coin(,Prize: [^,]+)*\\]"}},
        {"StringTools", "Try Json", {}, {"\\(1, 1, 1\\)"}},
        {"StringTools", "Convert", {}, {"True and True cannot be added.*"}},
        {"StringTools", "Change", {}, {}},
        {"StringTools", "Split", {}, {"\\[Sow,,capture,,win\\]"}},
        {"TestConfigurable", "Load Paths", {}, {"Lapped at [0-9.e-]+ seconds"}},
        {"TestLanguage", "Template", {}, {"\\[Swap\\]"}},
    };
    for (const Row& row : rows) {
        const std::vector<std::string> lines = Press(row.node, row.caption, row.arguments, row.wait);
        // Ends the test on a different number of lines, since the loop below reads both lists with
        // one index.
        ASSERT_EQ(lines.size(), row.lines.size()) << row.caption << ": " << testing::PrintToString(lines);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // The expression has to match the whole line, not a part of it. "[0-9]" therefore
            // accepts a single digit, and literal brackets and dots have to be escaped.
            EXPECT_TRUE(std::regex_match(lines[i], std::regex(row.lines[i]))) << row.caption << ": " << lines[i];
        }
    }
}

TEST_F(DeveloperScriptsTest, HooksReachTheRealDisplaysAndTheRandomSource) {
    SwitchOn();
    Press("DuelRankTest", "Show Rank", {"120"});
    EXPECT_EQ(At<RichText>("MatchFound/Player/Rank/Value").GetText(), "120");

    Press("PowerupTest", "Show");
    // Counts the active icons only, because the node may hold more children than it shows.
    int icons = 0;
    for (const Ref<Node>& icon : NodeAt("MatchFound/Player/Powerups").Children()) {
        icons += icon->IsActive() ? 1 : 0;
    }
    EXPECT_EQ(icons, 3);

    ExpectThePopupHookToShowAndHideItsPopup();

    Press("TestLanguage", "Read");
    EXPECT_EQ(At<RichText>("TestLanguage/Text").GetText(), "Ike");

    // The same seed, the same draws.
    Press("TestScript", "Init Random", {"7"});
    const auto first = Press("TestScript", "Get Random");
    // Sets the generator back to the start of the same series. Without this the second draw would
    // go on from the first.
    Press("TestScript", "Init Random", {"7"});
    EXPECT_EQ(Press("TestScript", "Get Random"), first);

    // The worn wares by their place in the item table.
    PlayerProfile& player = CharacterManager::Player();
    // A player without wares gives an empty reference, and the assertion below then ends the test
    // before it is used.
    const Ref<Mercantile::Ware> ware = player.inventory.wares.empty() ? nullptr : player.inventory.wares.front();
    ASSERT_TRUE(ware);
    player.CurrentLook().Equip(*ware);
    const std::string place = SceneObjectEncoder::GetId(ware);
    // Without this check a ware that has no place could pass below, if both sides gave "-1".
    EXPECT_NE(place, "-1");
    EXPECT_EQ(Press("MultiplayerTest", "Convert"), (std::vector<std::string>{"[" + place + "]"}));
}

TEST_F(DeveloperScriptsTest, PressedWhileTheScriptsAreOffThePopupHookStillPutsItsPopupAway) {
    // The scripts are not switched on here, so hiding the popup must not depend on the hook's own
    // node being active.
    ExpectThePopupHookToShowAndHideItsPopup();
}

TEST_F(DeveloperScriptsTest, AHookWhoseObjectIsNotThereYetSaysWhyItCannotRun) {
    std::vector<std::string> errors;
    // Listens for errors alone, so ordinary lines logged during the script do not disturb the
    // comparison.
    const Log::Subscription log([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    // Goes through the real overlay: opens the hooks, types 30 into the row and presses it. The
    // failure must arrive as a logged line that begins with the caption, and the script must run
    // on to its end.
    Play("gui-tap Hooks\ngui-type \"Add Points\" 30\ngui-tap \"Add Points\"\nwait 0.1");
    EXPECT_EQ(errors,
              (std::vector<std::string>{"Add Points failed: There are no points to show before a game starts"}));
}

TEST_F(DeveloperScriptsTest, TheWheelScrollsAHookColumnThatTheScreenCannotHold) {
    Play("gui-tap Hooks\nwait 0.1");
    Gui& gui = Gui::Main();
    // Looks through the current controls each time, because the list changes as frames are drawn.
    // A row that does not fit on the screen is not in the list at all, so end() stands for "not
    // visible".
    const auto find = [&](std::string_view caption) {
        return std::ranges::find(gui.Controls(), caption, &Gui::Control::caption);
    };
    ASSERT_NE(find("Set Language"), gui.Controls().end());
    EXPECT_EQ(find("Get Random Range"), gui.Controls().end());
    // Copied, because the control leaves the list once the column has scrolled.
    const GuiRect row = find("Set Language")->pixels;
    // The row's y counts down from the top of the screen, while the wheel position counts up from
    // the bottom. On a screen 1000 high, a row at 100 with a height of 40 has its middle at 1000 -
    // 100 - 20 = 880.
    EXPECT_TRUE(gui.TakesWheel({row.x + row.width / 2, gui.ScreenPixels().y - row.y - row.height / 2}, -100));
    // The controls are laid out again as frames run, so the scrolling shows only after them.
    RunFrames(2);
    EXPECT_EQ(find("Set Language"), gui.Controls().end());
    ASSERT_NE(find("Get Random Range"), gui.Controls().end());
    // The last row sits on the screen.
    EXPECT_LE(find("Get Random Range")->pixels.y + find("Get Random Range")->pixels.height, gui.ScreenPixels().y);
}

class StringToolsTest : public EngineTest {
protected:
    /// As the inspector would change it.
    template <class V>
    static void Change(StringTools& tools, std::string_view field, V value) {
        // Sets the field through reflection, which makes the component work out its outputs again.
        // The value's type is taken from the argument, so text is passed as std::string and not as
        // a literal.
        tools.GetType().FindField(field)->Set(Value::Of(tools), Value::Of(value));
    }
};

TEST_F(StringToolsTest, MatchesReplacesAndSplits) {
    // The matches are joined without a separator: "12" and "3" give "123".
    EXPECT_EQ(StringTools::Matches("[0-9]+", "a12b3"), "123");
    EXPECT_EQ(StringTools::ReplaceAll("o", "foo", "0"), "f00");
    // Numbers in the text count from 1, so "#2" takes "b" and "#1" takes "a". In the first case
    // "#9" and "#x" vanish, and the spaces before them remain at the end.
    const std::vector<std::string> two{"a", "b"};
    // A place outside the list, or a group without a number, takes nothing.
    EXPECT_EQ(StringTools::ReplaceIndexed("#(?<Index>[0-9x])", "#2 #1 #9 #x", two), "b a  ");
    // Named groups are counted among the others, but not non-capturing ones, escaped parentheses or classes.
    EXPECT_EQ(StringTools::ReplaceIndexed("(?:a)\\((b)(?<Index>[0-9])\\)", "a(b2)", two), "b");
    // A parenthesis inside a character class opens no group, so it must not shift the count that
    // leads to the named one.
    EXPECT_EQ(StringTools::ReplaceIndexed("[(](?<Index>[0-9])", "(1", two), "a");
    // Each separator character splits on its own, so the comma and the space after it leave an
    // empty piece between the words.
    EXPECT_EQ(StringTools::SplitAt("Sow, capture", " ,"), (std::vector<std::string>{"Sow", "", "capture"}));
    // Empty text gives one empty piece, not an empty list.
    EXPECT_EQ(StringTools::SplitAt("", ","), (std::vector<std::string>{""}));
}

TEST_F(StringToolsTest, APatternThatIsNoRegularExpressionIsAnError) {
    // In order: an open group, a range that runs backwards, an unfinished group name, a repetition
    // of nothing, and a count whose maximum is below its minimum.
    for (const std::string bad : {"(", "[z-a]", "(?<Index", "*a", "a{2,1}"}) {
        EXPECT_THROW(StringTools::Matches(bad, "abc"), std::invalid_argument) << bad;
        EXPECT_THROW(StringTools::ReplaceIndexed(bad, "abc", {}), std::invalid_argument) << bad;
    }
    // Typed in, it is logged, and the outputs stay.
    Spawn("{name: Tools, StringTools: {input: 'a1 b2', pattern: '[0-9]'}}");
    auto& tools = At<StringTools>("Tools");
    EXPECT_EQ(tools.output, "12");
    // Unlike the direct calls above, a bad pattern set on the component must not throw. One error
    // is logged and "12" from the last good pattern stays.
    Change(tools, "pattern", std::string("("));
    EXPECT_EQ(tools.output, "12");
    EXPECT_EQ(TakeLog(Log::Level::Error).size(), 1u);
}

TEST_F(StringToolsTest, EachChangeWorksTheOutputsOutAgain) {
    Spawn(R"({name: Tools, StringTools: {input: 'x#2 y#1', pattern: '#(?<Index>[0-9])', replaceMultiple: true,
               replaceInputs: [one, two], number: 2.5, format: '{:.2f}', pascalCase: SowAndCapture}})");
    auto& tools = At<StringTools>("Tools");
    // The output joins the matches themselves, while replaceOutput puts the numbered input in
    // place of each: "#2" becomes "two" and "#1" becomes "one".
    EXPECT_EQ(tools.output, "#2#1");
    EXPECT_EQ(tools.replaceOutput, "xtwo yone");
    EXPECT_EQ(tools.formatted, "2.50");
    EXPECT_EQ(tools.titleCase, "Sow And Capture");

    Change(tools, "replaceSingle", true);
    Change(tools, "replaceMultiple", false);
    Change(tools, "replaceInput", std::string("_"));
    // A single replacement ignores the numbers and puts the same text in place of every match.
    EXPECT_EQ(tools.replaceOutput, "x_ y_");
    // This format does not suit a number, so the text formatted last stays and the change logs the
    // test's only error.
    Change(tools, "format", std::string("{:q}"));
    EXPECT_EQ(tools.formatted, "2.50");
    EXPECT_EQ(TakeLog(Log::Level::Error).size(), 1u);
}

TEST_F(StringToolsTest, BuildStringLogsEachMatchAndCountsOnAcrossCalls) {
    Spawn("{name: Tools, StringTools: {input: 'x12 y3', pattern: '(?<CPIIndex>[0-9]+)'}}");
    RunFrames();
    // Drops what was logged during the start, so that the comparison below sees only the lines of
    // BuildString.
    TakeLog(Log::Level::Log);
    auto& tools = At<StringTools>("Tools");
    tools.BuildString();
    EXPECT_EQ(TakeLog(Log::Level::Log),
              (std::vector<std::string>{"12", "Grouped: 12", "3", "Grouped: 3", "x####1 y####2"}));
    // Assigned directly, without the reflection that would work the outputs out again, so
    // BuildString has to read the new pattern itself. It has no group, so no "Grouped" lines
    // follow. The count goes on at 3: in "x12 y3" the "x" becomes "####3" in front of "12", which
    // gives "####312", and the "y" becomes "####4" in front of "3".
    tools.pattern = "[a-z]";
    tools.BuildString();
    EXPECT_EQ(TakeLog(Log::Level::Log), (std::vector<std::string>{"x", "y", "####312 ####43"}));
}

/// Counts what it is asked to send.
struct CountingHttp : HttpClient {
    // The callback is never called, so a request would be counted but never answered.
    void Send(HttpRequest /*request*/, std::function<void(const HttpResponse&)> /*done*/) override { ++sent; }
    int InFlight() const override { return 0; }
    void AwaitAnswers(double /*seconds*/) override {}

    int sent = 0;
};

TEST_F(StringToolsTest, ASessionLogsItsStepsAndMakesNoRequest) {
    // Provided before the session is made, so that a request from any of its steps would be
    // counted.
    auto& http = Provide<HttpClient>(std::make_shared<CountingHttp>());
    Shared<Device>().serverAddress = "http://127.0.0.1:47300";
    Session session;
    EXPECT_EQ(session.Url(), "http://127.0.0.1:47300/restTest/clean.json");
    session.LogIn();
    // The outcomes are called by hand, since no server answers. Both are tried on the same
    // session, one after the other.
    session.OnLoginSuccessful();
    session.OnLoginFailed(std::runtime_error("refused"));
    // Leaves time for a request that is sent late, so that the count at the end covers it.
    RunSeconds(1);
    const std::vector<std::string> lines = TakeLog(Log::Level::Log);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"carge":"carge"})");
    EXPECT_EQ(lines[1], "Put successful");
    EXPECT_EQ(lines[3], "Failed to put");
    // The reason for the failure goes to the error log, apart from the plain line "Failed to put".
    EXPECT_EQ(TakeLog(Log::Level::Error), (std::vector<std::string>{"refused"}));
    EXPECT_EQ(static_cast<CountingHttp&>(http).sent, 0);
}

}  // namespace
