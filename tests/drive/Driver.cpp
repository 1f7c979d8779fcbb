/*
 * Runs the application in this process and moves its time by hand: each frame adds one fixed step
 * to the wall time and steps the runtime by the same amount. Taps, drags and waits are all built
 * on RunFrames, so each of them also checks for an exception that the game logged. The log
 * subscription keeps such an exception until the next check throws it. Start and Stop bracket a
 * run, and Restart joins them while the options and the data folder stay.
 */
#include "drive/Driver.h"

#include <chrono>
#include <thread>
#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Task.h"
#include "engine/content/ContentLibrary.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/services/Http.h"
#include "engine/widgets/Input.h"
#include "foundation/core/Initializer.h"
#include "platform/OffscreenContext.h"
#include "profile/customization/PictureSaver.h"

namespace Drive {

using namespace Engine;

namespace {

/// Noon on Monday 6 January 2025, UTC.
constexpr double kFirstWallTime = 1736164800;
constexpr int kDragFrames = 10;
/// The longest real time that a step waits for the answers of the network.
constexpr double kNetworkPatience = 2;

Vec2 OnScreen(Vec2 point) {
    return Camera::Main().WorldToScreen(Vec3::Of(point));
}

}  // namespace

struct Driver::Graphics {
    explicit Graphics(Platform::PixelSize size) : context(size) {}

    // Declared before the renderer, so that it is there when the renderer is made and is destroyed
    // after it.
    Platform::OffscreenContext context;
    Renderer renderer;
};

Driver::Driver(App::Options given)
    : options(std::move(given)),
      wallTime(kFirstWallTime),
      subscription([this](Log::Level level, std::string_view line) {
          if (level == Log::Level::Exception && loggedException.empty()) {
              loggedException = Format("the game logged an exception: {}", line);
          }
      }) {
    if (options.dataFolder.empty()) {
        options.dataFolder = temporaryFolder.emplace().Path();
    }
    // Nor does it fill the person's own pictures folder.
    if (options.picturesFolder.empty())
        options.picturesFolder = options.dataFolder + "/Pictures";
    // A scripted run never signs in with the person's own game-services account.
    if (options.gameServicesAccount.empty())
        options.gameServicesAccount = options.dataFolder + "/game-services.json";
    // The game's time of day thus moves only with the frames and with the time away that Restart
    // adds.
    options.wallClock = [this] { return wallTime; };
    Start();
}

// Members go in reverse order: the graphics, the application, the log subscription, and last the
// temporary folder, which the game may use until its end. It is defined here because Graphics is
// incomplete in the header.
Driver::~Driver() = default;

namespace {

/// The driver's own off-screen drawing, for the photo booth.
class DriverCamera final : public PhotoCamera {
public:
    explicit DriverCamera(Driver& driver) : driver(driver) {}
    Picture ReadScreen(Area pixels) override { return driver.Screenshot(pixels); }

private:
    Driver& driver;
};

}  // namespace

void Driver::Start() {
    application.emplace(options).Start();
    Engine::Provide<PhotoCamera>(std::make_shared<DriverCamera>(*this));
    if (!isNewcomer) {
        // Leaves the onboarding screen with nothing but a name, and has to come before the game
        // scene loads.
        Engine::Content().Define("screens/onboarding", "name: Onboarding");
    }
    if (beforeGame) {
        beforeGame();
    }
    RunUntil([] { return static_cast<bool>(FindInScene<Initializer>()); }, "the game scene");
}

void Driver::RestartAsNewcomer() {
    // Stays set, so later plain restarts keep the onboarding too.
    isNewcomer = true;
    Restart();
}

void Driver::Stop() {
    // The graphics go while the application still exists. The check comes last, so that an
    // exception logged during the shutdown is thrown too.
    graphics.reset();
    application.reset();
    ThrowLoggedException();
}

void Driver::Restart(double secondsAway) {
    // If this throws, nothing is started and the driver stays stopped.
    Stop();
    wallTime += secondsAway;
    Start();
}

bool Driver::HasQuit() const {
    // A stopped driver counts as quit: RunFrames then runs nothing, and RunUntil throws unless its
    // condition already holds.
    return !application || Runtime::Current().IsQuitRequested();
}

void Driver::ThrowLoggedException() {
    // The worker may log too, and what it finishes must land on the same frame in every run.
    if (application) {
        // So that an answer from a server on this machine lands on the same frame in every run.
        if (auto* http = Provided<HttpClient>()) {
            http->AwaitAnswers(kNetworkPatience);
        }
        WaitForTasks();
    }
    if (!loggedException.empty()) {
        // Emptied as it is thrown, so that the next check does not throw it again and a later
        // exception can be recorded.
        throw std::runtime_error(std::exchange(loggedException, {}));
    }
}

void Driver::RunFrames(int count) {
    // Checks before the first frame too, so a count of 0 is a bare check for what was logged
    // between frames.
    ThrowLoggedException();
    auto due = std::chrono::steady_clock::now();
    for (int i = 0; i < count && !HasQuit(); ++i) {
        if (pace > 0) {
            // Each due time builds on the last one, not on the present, so a slow frame is made up
            // by shorter waits after it. At a pace of 2, frames are due half a kFrame apart.
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrame / pace));
            std::this_thread::sleep_until(due);
        }
        wallTime += kFrame;
        application->GetRuntime().Step(kFrame);
        ThrowLoggedException();
    }
}

void Driver::RunSeconds(float seconds) {
    // Rounds to the nearest frame, so less than half a frame runs none.
    RunFrames(RoundToInt(seconds / kFrame));
}

void Driver::RunUntil(const std::function<bool()>& isMet, std::string_view awaited, float patience) {
    // The condition is asked before each frame and once more after the last: a patience of 3
    // frames asks 4 times. One that already holds costs no frame.
    for (int framesLeft = RoundToInt(patience / kFrame); !isMet(); --framesLeft) {
        if (HasQuit()) {
            throw std::runtime_error(Format("the game quit while waiting for {}", awaited));
        }
        if (framesLeft <= 0) {
            throw std::runtime_error(Format("waited {} game seconds in vain for {}", patience, awaited));
        }
        RunFrames();
    }
}

void Driver::Hold(Vec2 point, float seconds) {
    Input::Main().PressPointer(OnScreen(point));
    // At least one frame must pass between press and release, for the game to see the pointer
    // down.
    RunSeconds(std::max(seconds, kFrame));
    // Converted anew, since the camera may have moved during the hold.
    Input::Main().ReleasePointer(OnScreen(point));
    RunFrames();
}

void Driver::Drag(Vec2 from, Vec2 to) {
    Input::Main().PressPointer(OnScreen(from));
    RunFrames();
    for (int frame = 1; frame <= kDragFrames; ++frame) {
        // Even steps that end exactly on the target: from x 0 to 5, frame 3 is at 1.5 and frame 10
        // at 5.
        Input::Main().MovePointer(OnScreen(from + (to - from) * static_cast<float>(frame) / kDragFrames));
        RunFrames();
    }
    Input::Main().ReleasePointer(OnScreen(to));
    RunFrames();
}

void Driver::PressBack() {
    Input::Main().PressKey(Key::Back);
    RunFrames();
}

Picture Driver::Screenshot() {
    return Screenshot({{}, Camera::Main().ScreenSize()});
}

Picture Driver::Screenshot(Area pixels) {
    if (!graphics) {
        // Runs that take no screenshot need no graphics context. Stop drops it, so a changed
        // screen size counts from the next start.
        graphics = std::make_unique<Graphics>(options.screenSize);
    }
    return graphics->renderer.ReadScreen(pixels);
}

}  // namespace Drive
