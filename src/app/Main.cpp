#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <random>

#include "app/CommandLine.h"
#include "engine/base/Version.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Renderer.h"
#include "platform/AudioDevice.h"
#include "platform/FramePacer.h"
#include "platform/Language.h"
#include "platform/Window.h"

namespace {

/// After this long with no input and nothing on the screen moving but loops, the game rests...
constexpr float kCalmBeforeRest = 1;
/// ...and runs this many frames a second, enough to start what comes next without a noticeable wait, or as many as the
/// fastest looping motion on the screen asks for. Input wakes it at once.
constexpr int kRestingRate = 20;
/// A change that it makes by itself, such as a countdown's next second, keeps it awake for this long only: one frame at
/// the usual rate, so that the next frame of whatever it starts comes at that rate, and each frame of that keeps it
/// awake again. A change that starts nothing, as a countdown's, then costs one more step and no more.
constexpr float kWakeSeconds = 1.0f / 60;

/// Writes how long each frame that was shown took to make, from its step to its present, one line each in
/// milliseconds, to find the frames that hold the game up in a real window: the whole, then its step, its drawing and
/// its present; and last, when it was shown, in milliseconds of the system's clock, to time the answer to a tap from
/// outside.
class FrameTimes {
public:
    explicit FrameTimes(const std::string& file) {
        if (!file.empty()) {
            out.open(file, std::ios::trunc);
            if (!out) {
                throw std::runtime_error("cannot write the frame times to " + file);
            }
        }
    }
    void Begin() { marks[0] = std::chrono::steady_clock::now(); }
    /// After the step, and after the drawing.
    void Mark(int stage) { marks.at(static_cast<std::size_t>(stage)) = std::chrono::steady_clock::now(); }
    void Shown() {
        if (out.is_open()) {
            marks[3] = std::chrono::steady_clock::now();
            const auto ms = [](auto from, auto to) {
                return std::chrono::duration<double, std::milli>(to - from).count();
            };
            const auto shownAt = std::chrono::duration_cast<std::chrono::microseconds>(
                std::chrono::system_clock::now().time_since_epoch());
            out << ms(marks[0], marks[3]) << ' ' << ms(marks[0], marks[1]) << ' ' << ms(marks[1], marks[2]) << ' '
                << ms(marks[2], marks[3]) << ' ' << std::fixed << std::setprecision(3)
                << static_cast<double>(shownAt.count()) / 1000 << std::defaultfloat << std::endl;
        }
    }

private:
    std::ofstream out;
    std::array<std::chrono::steady_clock::time_point, 4> marks;
};

void Play(const App::Options& options, Platform::Window& window, const std::string& frameTimesFile) {
    FrameTimes frameTimes(frameTimesFile);
    App::Application application(options);
    Engine::Runtime& runtime = application.GetRuntime();
    if (const auto soundDevice = Platform::OpenAudioDevice()) {
        Engine::Provide<Engine::AudioOutput>(soundDevice);
    }
    Engine::Renderer renderer;
    renderer.DrawInPlace(window.KeepsPicture());
    Platform::FramePacer pacer;
    try {
        application.Start();
        float calmSeconds = 0;
        // A lone change at rest wakes the game's pace, but need not have each frame of the wake draw the scene to learn
        // whether anything else changed: the count of changes tells, as at rest, until the next input.
        float secondsSinceInput = 0;
        while (!runtime.IsQuitRequested()) {
            const int rate = calmSeconds >= kCalmBeforeRest
                                 ? std::max(kRestingRate, static_cast<int>(std::ceil(renderer.LoopingPace())))
                                 : Engine::Shared<Engine::Device>().targetFrameRate;
            const float seconds = pacer.AwaitFrame(rate, Platform::Window::AwaitEvent);
            frameTimes.Begin();
            const bool hasHappened = window.FeedEvents(runtime);
            secondsSinceInput = hasHappened ? 0 : secondsSinceInput + seconds;
            const bool isAtRest = secondsSinceInput >= kCalmBeforeRest;
            runtime.Step(seconds);
            frameTimes.Mark(1);
            if (window.TakeLostPicture()) {
                renderer.Redraw();
            }
            // A frame that would show what the window shows already is neither drawn nor shown.
            auto frame = Engine::Renderer::Frame::Unchanged;
            if (window.IsShowing()) {
                Engine::Guarded([&] { frame = renderer.DrawScreen(isAtRest); });
            }
            frameTimes.Mark(2);
            if (frame == Engine::Renderer::Frame::Looping || frame == Engine::Renderer::Frame::Changed) {
                window.Present();
                frameTimes.Shown();
            }
            window.FollowCursor();
            if (hasHappened) {
                calmSeconds = 0;
            } else if (frame != Engine::Renderer::Frame::Changed) {
                calmSeconds += seconds;
            } else {
                calmSeconds = std::min(calmSeconds, kCalmBeforeRest - kWakeSeconds);
            }
        }
    } catch (const std::exception& failure) {
        Engine::Log::Error(failure.what());
        throw;
    }
}

/// Reads all the content, and tells of each error on a line of its own.
int CheckContent(const std::string& assetFolder) {
    const Engine::Runtime runtime(assetFolder);
    try {
        Engine::Content().LoadEverything();
    } catch (const Engine::ContentError& failure) {
        for (const std::string& line : failure.Lines()) {
            std::cerr << line << '\n';
        }
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) try {
    App::Options options{.seed = std::random_device()(),
                         .language = Platform::DeviceLanguage(),
                         .server = App::kDefaultServer,
                         .notifier = Platform::DesktopNotifier::DesktopPrograms()};
    CLI::App commandLine("Ulvaro, a mancala journey along a sunlit coast.", "ulvaro");
    App::AddSharedOptions(commandLine, options);
    bool checksContent = false;
    std::string frameTimesFile;
    commandLine
        .add_option("--frame-times", frameTimesFile, "Write how long each shown frame took, in ms, to this file")
        ->type_name("FILE");
    commandLine.add_flag("--check-content", checksContent, "Read all the content, list its errors and quit");
    commandLine.set_version_flag("--version", "Ulvaro " + std::string(Engine::Version()));
    if (const std::optional<int> status = App::ReadCommandLine(commandLine, argc, argv)) {
        return *status;
    }
    if (checksContent) {
        return CheckContent(options.assetFolder);
    }
    if (options.dataFolder.empty()) {
        options.dataFolder = Platform::DataFolder::DefaultPath();
    }

    Platform::Window window(commandLine.count("--size") > 0 ? std::optional(options.screenSize) : std::nullopt);
    options.screenSize = window.Size();
    Play(options, window, frameTimesFile);
    return EXIT_SUCCESS;
} catch (const std::exception& failure) {
    std::cerr << "ulvaro: " << failure.what() << '\n';
    return EXIT_FAILURE;
}
