#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "app/Application.h"
#include "engine/base/Time.h"
#include "engine/graphics/Picture.h"
#include "support/TemporaryFolder.h"

namespace Drive {

/// Runs the real game without a display, on a simulated clock, and handles it as a player would. The same options and
/// the same calls give the same run. Whatever runs frames throws when the game logs an exception.
class Driver {
public:
    static constexpr float kFrame = Engine::Time::kFixedStep;
    /// The game seconds after which waiting for something fails.
    static constexpr float kPatience = 60;

    /// Starts the game and runs it until its main scene is up. Without a data folder it uses a temporary one.
    explicit Driver(App::Options given = {});
    ~Driver();

    const App::Options& GetOptions() const { return options; }
    /// What the next restart starts with.
    App::Options& ChangeOptions() { return options; }
    /// Runs in each start, once the run is set up and before the game scene loads.
    std::function<void()> beforeGame;

    void RunFrames(int count = 1);
    /// Paces each frame to the real clock, for runs against a server whose answers take real time: `factor` game
    /// seconds to each real one, or none for a clock that runs as fast as it can.
    void SetRealTime(double factor) { pace = factor; }
    void RunSeconds(float seconds);
    /// `awaited` is what the failure names when patience runs out.
    void RunUntil(const std::function<bool()>& isMet, std::string_view awaited, float patience = kPatience);

    // Points are in the world, and go through the same input queue as the mouse.
    void Tap(Engine::Vec2 point) { Hold(point, kFrame); }
    void Hold(Engine::Vec2 point, float seconds);
    void Drag(Engine::Vec2 from, Engine::Vec2 to);
    void PressBack();

    /// Once the game has asked to quit, no more frames run until a restart.
    bool HasQuit() const;
    /// Quits, lets the time of day move on, and starts anew on the same data folder.
    void Restart(double secondsAway = 0);
    /// Restarts with all that leads a newcomer. Until then the driver leaves that out, so that a run begins at home
    /// with every button free.
    void RestartAsNewcomer();
    /// Ends the run, and throws if that logs an exception. Only `Restart` may follow.
    void Stop();

    Engine::Picture Screenshot();
    /// A rectangle of it, in screen pixels from the lower left.
    Engine::Picture Screenshot(Engine::Area pixels);

private:
    struct Graphics;

    void Start();
    void ThrowLoggedException();

    std::optional<TemporaryFolder> temporaryFolder;
    App::Options options;
    double wallTime;
    /// Game seconds to a real one; 0 when the clock is not paced.
    double pace = 0;
    bool isNewcomer = false;
    /// The first that has not been thrown yet.
    std::string loggedException;
    Engine::Log::Subscription subscription;
    std::optional<App::Application> application;
    /// Made for the first screenshot of a run.
    std::unique_ptr<Graphics> graphics;
};

}  // namespace Drive
