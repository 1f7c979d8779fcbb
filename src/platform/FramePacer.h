#pragma once

#include <chrono>
#include <functional>

namespace Platform {

/// Holds a loop to a frame rate by waiting. Frames are due on a fixed beat, so oversleeping does not add up, and a
/// late frame is not made up for by a burst. Input cuts the wait short, so that it is answered at once.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    /// Waits until something comes in or the time is reached, and says whether something came.
    using InputWait = std::function<bool(Clock::time_point)>;

    /// Waits until the next frame is due or input comes, and gives the seconds since the last call returned. A rate of
    /// 0 or less means the usual one. Even with input, frames come at most twice as often as the usual rate.
    float AwaitFrame(int framesPerSecond, const InputWait& awaitInput);

    static constexpr int kUsualRate = 60;

private:
    Clock::time_point lastFrame = Clock::now();
    Clock::time_point due = lastFrame;
};

}  // namespace Platform
