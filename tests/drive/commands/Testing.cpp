// The QA overlay's controls, found by their captions.

#include <algorithm>

#include "drive/Command.h"
#include "drive/Targets.h"
#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentWriter.h"
#include "engine/widgets/Gui.h"
#include "engine/widgets/Input.h"
#include "qa/zekko/AutomatedTestManager.h"
#include "support/TemporaryFolder.h"

#include <fstream>
#include <sstream>

namespace Drive {
namespace {

using namespace Engine;

// Searches by id if one is given, and then ignores the caption; otherwise the whole caption must
// match. The first match wins. The result points into the GUI's own list, so use it before running
// frames that may rebuild that list. Null means no GUI or no such control.
const Gui::Control* FindControl(std::string_view caption, std::string_view id = {}) {
    const Gui* gui = Provided<Gui>();
    if (gui == nullptr) {
        return nullptr;
    }
    const auto& controls = gui->Controls();
    const auto found = std::ranges::find_if(controls, [&](const Gui::Control& control) {
        return id.empty() ? control.caption == caption : control.id == id;
    });
    return found == controls.end() ? nullptr : &*found;
}

const Gui::Control& ControlOf(std::string_view caption, std::string_view id = {}) {
    const Gui::Control* control = FindControl(caption, id);
    if (control == nullptr) {
        // Names whichever of the two was searched for.
        throw std::runtime_error(Format("the GUI shows no \"{}\"", id.empty() ? caption : id));
    }
    return *control;
}

void TapGui(const Invocation& call) {
    call.driver.Tap(MiddleOf(ControlOf(call.arguments[0].text)));
}

void ExpectGui(const Invocation& call) {
    // Called only for its exception; the control itself is not needed.
    ControlOf(call.arguments[0].text);
}

void ExpectNoGui(const Invocation& call) {
    // Uses FindControl, not ControlOf, because a missing control is the good case here. It also
    // passes when there is no GUI at all.
    if (FindControl(call.arguments[0].text) != nullptr) {
        throw std::runtime_error(Format("the GUI shows \"{}\"", call.arguments[0].text));
    }
}

/// Types into the first field of a hook row, in place of what it held.
void TypeGui(const Invocation& call) {
    // Fields are found by an id made of row and slot: row "Name" with slot 1 gives "Name#1", and
    // without a slot "Name#0".
    const std::string id = call.arguments[0].text + "#" + (call.arguments.size() > 2 ? call.arguments[2].text : "0");
    const Gui::Control& field = ControlOf({}, id);
    // Taken before the tap, which may run frames and so change the list that the field belongs to.
    const std::size_t held = field.caption.size();
    call.driver.Tap(MiddleOf(field));
    // One Backspace for each byte held, so "abc" gets three and an empty field none. Letters of
    // several bytes get more presses than there are letters.
    for (std::size_t i = 0; i < held; ++i) {
        Input::Main().PressKey(Key::Backspace);
    }
    Input::Main().EnterText(call.arguments[1].text);
    // Gives the GUI frames in which to take up the keys and the text before the next command looks
    // at it.
    call.driver.RunFrames(2);
}

void PrintGui(const Invocation& call) {
    if (const Gui* gui = Provided<Gui>()) {
        for (const Gui::Control& control : gui->Controls()) {
            // Only the first line of a caption is printed, to keep each control on one line.
            // Without a line break, find gives npos and the caption is printed whole.
            call.output << Format("{:.0f},{:.0f} {:.0f}x{:.0f} {}\n", control.pixels.x, control.pixels.y,
                                  control.pixels.width, control.pixels.height,
                                  control.caption.substr(0, control.caption.find('\n')));
        }
    }
}

/// Restarts as a QA build, or as another build configuration, perhaps as a development run.
void RestartAs(const Invocation& call) {
    // The options have to change before the restart, as the new run starts with them. The
    // development flag is set either way, so leaving the word out switches off an earlier
    // "development".
    App::Options& options = call.driver.ChangeOptions();
    options.buildConfiguration = call.arguments[0].text;
    options.isDevelopmentRun = call.arguments.size() > 1 && call.arguments[1].text == "development";
    call.driver.Restart();
}

using Zekko::AutomatedTesting::ButtonNavigator;
using Zekko::AutomatedTesting::PageTestConfirm;
using Zekko::AutomatedTesting::TestRun;
using Zekko::AutomatedTesting::TestSequence;
using Zekko::AutomatedTesting::TestSequenceCollection;

constexpr const char* kCollection = "data/tests/collection";

/// The sequence being recorded; empty once its run has ended.
Ref<TestSequence>& Recorded() {
    static Ref<TestSequence> recorded;
    return recorded;
}

TestSequence& Recording() {
    // Refuses both when nothing was ever recorded and when the sequence is there but has been
    // stopped. The commands that add to a recording or end it go through here.
    if (!Recorded() || !Recorded()->recording) {
        throw std::runtime_error("no test is being recorded");
    }
    return *Recorded();
}

/// Restarts, and records a new sequence from the game's first frame.
void Record(const Invocation& call) {
    const std::string name = call.arguments[0].text;
    // The hook runs during the restart, before the new game begins, so the sequence is created in
    // the new run's content and misses nothing. The name is captured by value, so the hook does
    // not depend on this call's variables.
    call.driver.beforeGame = [name] {
        Shared<Device>().listsSavedKeys = true;
        auto& sequence = Content().Create<TestSequence>();
        sequence.SetName(name);
        sequence.SetNavigatorClass(TypeOf<ButtonNavigator>(), true);
        Recorded() = sequence;
        Shared<TestRun>().record = sequence;
    };
    call.driver.Restart();
    // Cleared, or each later restart would begin another recording.
    call.driver.beforeGame = nullptr;
    // Called for its check alone: it fails the command if the restart did not leave a recording in
    // progress.
    Recording();
}

void ConfirmPages(const Invocation& /*call*/) {
    PageTestConfirm confirm;
    Recording().RecordConfirm(confirm);
}

/// Records that a field of a component must then have the value that it has now.
void ConfirmValue(const Invocation& call) {
    const std::string& word = call.arguments[1].text;
    // Splits at the first dot: "Label.text" gives the type "Label" and the field "text", and
    // "Label.a.b" leaves "a.b" as the field.
    const std::size_t dot = word.find('.');
    if (dot == std::string::npos) {
        throw std::invalid_argument(Format("'{}' is not of the form Type.field", word));
    }
    Node& node = NodeAt(call.arguments[0].text);
    const auto& components = node.Components();
    // The type's name must match in full, and of several components of that type the first is
    // taken.
    const auto found = std::ranges::find_if(
        components, [&](const auto& component) { return component->GetType().name == word.substr(0, dot); });
    if (found == components.end()) {
        throw std::invalid_argument(Format("'{}' has no {}", call.arguments[0].text, word.substr(0, dot)));
    }
    Zekko::AutomatedTesting::ValueTestConfirm confirm;
    // The confirm refers to the component, while its path starts with the node's name: field
    // "text" on node "Title" gives "Title/text".
    confirm.objectReference.Set(Ref<Object>(found->get()));
    confirm.SetPath(node.Name() + "/" + word.substr(dot + 1));
    Recording().RecordConfirm(confirm);
}

void StopRecording(const Invocation& call) {
    // Taken before the stop, since Recording() throws once the sequence no longer records.
    TestSequence& sequence = Recording();
    // Stopped before it is written, so that the file holds the finished sequence.
    sequence.StopRecording();
    std::ofstream file(call.arguments[0].text);
    file << WriteContent(Value::Of(sequence));
    // One check covers a file that did not open and a write that failed, because the stream keeps
    // its error state.
    if (!file.flush()) {
        throw std::runtime_error("could not write " + call.arguments[0].text);
    }
    call.output << Format("{} actions, {} confirms\n", sequence.actions.size(), sequence.confirms.size());
}

/// Plays a recorded sequence from its saved game and its seed, and fails at a confirm that fails.
void Replay(const Invocation& call) {
    const std::string named = call.arguments[0].text;
    std::string text;
    // The ending decides what the argument means: with ".yaml" it is a file, otherwise the name of
    // a test in the collection. The file is read before the restart, so an unreadable one fails
    // while the present game still runs.
    if (named.ends_with(".yaml")) {
        std::ifstream file(named);
        std::stringstream read;
        read << file.rdbuf();
        if (!file) {
            throw std::runtime_error("could not read " + named);
        }
        text = read.str();
    }
    Ref<TestSequence> replayed;
    // Keeps the message of an error inside the hook, so that the restart can finish before the
    // command fails with it.
    std::string refused;
    // On a folder of its own, so that the saves of the run, or of a folder that the runner was given, stay as they are.
    static std::optional<TemporaryFolder> replayFolder;
    // Each replay gets a new folder and drops the one before, so no saves carry over between
    // replays. It is static because the game goes on using the folder after this command has
    // returned.
    replayFolder.emplace();
    call.driver.ChangeOptions().dataFolder = replayFolder->Path();
    // Captures this function's variables by reference, so the hook must be cleared before they go
    // out of scope, as happens right after the restart.
    call.driver.beforeGame = [&] {
        try {
            // A file of its own, or a test of the collection by its name.
            TestSequence& sequence = [&]() -> TestSequence& {
                // No text was read, so the argument names a test of the collection. Otherwise the
                // text is defined as content first, since Load finds it by that name.
                if (text.empty()) {
                    return *Content().Load<TestSequenceCollection>(kCollection).GetTestSequence(named);
                }
                Content().Define("tests/replayed", text);
                return Content().Load<TestSequence>("tests/replayed");
            }();
            const std::vector<std::string> scenes = Content().SceneNames();
            // Both bounds are checked before the index is used: -1 and an index equal to the
            // number of scenes are refused, as is any scene but the game's.
            if (sequence.sceneBuildIndex < 0 || static_cast<std::size_t>(sequence.sceneBuildIndex) >= scenes.size() ||
                scenes[static_cast<std::size_t>(sequence.sceneBuildIndex)] != "scenes/game") {
                throw std::runtime_error(
                    Format("it was recorded in scene {}, not the game's", sequence.sceneBuildIndex));
            }
            // Written before the game loads its saves, so that it starts where the recording did.
            sequence.ApplyTestPlayerData();
            // Set only after all the checks have passed, so it stays empty if the sequence was
            // refused.
            replayed = sequence;
            Shared<TestRun>().replay = sequence;
        } catch (const std::exception& error) {
            refused = error.what();
        }
    };
    call.driver.Restart();
    call.driver.beforeGame = nullptr;
    if (!refused.empty()) {
        // Must come before the loop, which relies on a sequence being there.
        throw std::runtime_error(named + ": " + refused);
    }
    for (const TestSequence::Portion& portion : replayed->GetPortions()) {
        // The time is run as a wait since the portion before, not as a moment on a clock: times of
        // 1.5 and 2 put the second portion 3.5 seconds and one frame after the start.
        call.driver.RunSeconds(portion.Time());
        // Only actions are described in the output; the cast gives null for confirms, which pass
        // without a line.
        if (const auto* action = dynamic_cast<const Zekko::AutomatedTesting::TestAction*>(portion.testPortion.get())) {
            call.output << action->GetDescription() << "\n";
        }
        portion.testPortion->Execute();
        // One frame after each portion lets the game react to it before the next wait begins.
        call.driver.RunFrames();
    }
    replayed->CleanUp();
}

const CommandSet kTestingCommands{
    {"record NAME", "Restart, and record the taps on buttons as a test sequence", Record},
    {"confirm-pages", "Record that the pages showing now must show then", ConfirmPages},
    {"confirm-value PATH Type.field", "Record that the field must then have the value that it has now", ConfirmValue},
    {"stop-recording FILE", "Stop the recording, and write the sequence to the file", StopRecording},
    {"replay NAME|FILE", "Restart, and play a recorded sequence from its saved game and seed", Replay},
    {"restart-as CONFIGURATION [development]", "Restart as this build configuration (QA, Release)", RestartAs},
    {"gui-tap CAPTION", "Tap the GUI's control with this caption", TapGui},
    {"expect-gui CAPTION", "Fail unless the GUI shows a control with this caption", ExpectGui},
    {"expect-no-gui CAPTION", "Fail if the GUI shows a control with this caption", ExpectNoGui},
    {"gui-type ROW TEXT [SLOT]", "Type into the field of a hook row (the first, or SLOT from 0)", TypeGui},
    {"gui", "Print the GUI's controls, in pixels from the top left", PrintGui},
};

}  // namespace
}  // namespace Drive
