// What a player does and sees.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "drive/Targets.h"
#include "engine/base/Format.h"
#include "engine/graphics/Camera.h"

namespace Drive {
namespace {

using namespace Engine;

/// Where to touch the first argument: the topmost of its nodes that the pointer can reach, or else the topmost.
Vec2 Aim(const Invocation& call) {
    // The nodes come with the topmost last, which is why the search below runs backwards and the
    // fallback takes the last one.
    const std::vector<Ref<Node>> shown = FindShown(call.arguments[0]);
    if (shown.empty()) {
        throw std::runtime_error("it is not on the screen");
    }
    const auto reachable = std::find_if(shown.rbegin(), shown.rend(), [](auto node) { return IsReachable(*node); });
    // Being covered is not an error here. The touch still goes to the middle of the topmost node,
    // where whatever covers it receives it, and the note explains a tap that seems to do nothing.
    if (reachable == shown.rend()) {
        call.output << "note: the pointer does not reach " << shown.back()->Path() << '\n';
        return MiddleOf(*shown.back());
    }
    return MiddleOf(**reachable);
}

void Wait(const Invocation& call) {
    call.driver.RunSeconds(call.arguments[0].Number());
}

void Until(const Invocation& call) {
    // Looks the target up again each time the condition is asked, so nodes that appear later are
    // found.
    call.driver.RunUntil([&] { return !FindShown(call.arguments[0]).empty(); }, call.arguments[0].Written());
}

void UntilReachable(const Invocation& call) {
    // One reachable match is enough, since Aim prefers a reachable node to a covered one. A tap
    // that follows at once then lands on the target itself.
    call.driver.RunUntil(
        [&] { return std::ranges::any_of(FindShown(call.arguments[0]), [](auto node) { return IsReachable(*node); }); },
        call.arguments[0].Written() + " within the pointer's reach");
}

void Expect(const Invocation& call) {
    // Looks once and runs no frames; a script that has to wait first uses Until.
    if (FindShown(call.arguments[0]).empty()) {
        throw std::runtime_error("it is not on the screen");
    }
}

void ExpectNot(const Invocation& call) {
    // The list is in scope for the message too, which names the topmost of the nodes found.
    if (const std::vector<Ref<Node>> shown = FindShown(call.arguments[0]); !shown.empty()) {
        throw std::runtime_error(Format("{} is on the screen", shown.back()->Path()));
    }
    // A misspelt name is on no screen ever, and would check nothing.
    if (!IsKnown(call.arguments[0])) {
        // Reached only when nothing was shown, so this failure means that the target is unknown,
        // not that it is visible.
        throw std::runtime_error("neither the scene nor the content knows it");
    }
}

void ExpectQuit(const Invocation& call) {
    if (!call.driver.HasQuit()) {
        throw std::runtime_error("the game is still running");
    }
}

void Tap(const Invocation& call) {
    call.driver.Tap(Aim(call));
}

void Hold(const Invocation& call) {
    call.driver.Hold(Aim(call), call.arguments[1].Number());
}

void Drag(const Invocation& call) {
    // Aimed once and kept, so that both ends of the drag rest on the same point and the note about
    // a covered target is written once.
    const Vec2 from = Aim(call);
    // The script's UI units are divided down to world units, in which Aim gives its point. A DX of
    // twice kUnitsPerWorldUnit thus moves the pointer two world units to the right.
    call.driver.Drag(from, from + Vec2{call.arguments[1].Number(), call.arguments[2].Number()} / kUnitsPerWorldUnit);
}

void Back(const Invocation& call) {
    call.driver.PressBack();
}

void Restart(const Invocation& call) {
    call.driver.Restart(call.arguments.empty() ? 0 : call.arguments[0].Number());
}

void Shot(const Invocation& call) {
    // Taking an error code keeps create_directories from throwing. If the folder cannot be made,
    // the file below does not open, and that gives the one message for both cases.
    std::error_code seenByTheWrite;
    // Made absolute first because a bare name such as "a.png" has an empty parent path, while its
    // absolute form has the current folder.
    std::filesystem::create_directories(std::filesystem::absolute(call.arguments[0].text).parent_path(),
                                        seenByTheWrite);
    // The file first: a shot that cannot be kept is not drawn.
    std::ofstream file(call.arguments[0].text, std::ios::binary);
    // The first test stops the condition before the screenshot is taken if the file did not open.
    // The flush brings out a write error here, such as a full disk, where it can still fail the
    // command.
    if (!file || !(file << call.driver.Screenshot().EncodePng() << std::flush)) {
        throw std::runtime_error("the file cannot be written");
    }
}

const CommandSet kPlayingCommands{
    {"wait SECONDS", "Let game time pass", Wait},
    {"pace real|fast", "From here on, run the frames at the pace of the real clock, or as fast as they go",
     [](const Invocation& call) {
         const std::string& pace = call.arguments.at(0).text;
         // Checked before anything changes, since the comparison with "real" below would take any
         // other word for "fast".
         if (pace != "real" && pace != "fast") {
             throw std::invalid_argument("the pace is real or fast, not " + pace);
         }
         call.driver.SetRealTime(pace == "real");
     }},
    {"until TARGET", "Wait until it is on the screen, for at most 60 game seconds", Until},
    {"until-reachable TARGET", "Wait until it is on the screen and nothing covers it, for at most 60 game seconds",
     UntilReachable},
    {"expect TARGET", "Fail unless it is on the screen", Expect},
    {"expect-not TARGET", "Fail if it is on the screen, or if nothing that the game could show has this name or text",
     ExpectNot},
    {"expect-quit", "Fail unless the game has quit", ExpectQuit},
    {"tap TARGET", "Touch its middle; whatever covers it gets the touch", Tap},
    {"hold TARGET SECONDS", "Touch it for a while", Hold},
    {"drag TARGET DX DY", "Drag from it by UI units, y upward", Drag},
    {"back", "Press the back key", Back},
    {"restart [SECONDS_AWAY]", "Quit, and start anew on the same data folder", Restart},
    {"shot FILE.png", "Save a screenshot", Shot},
};

}  // namespace
}  // namespace Drive
