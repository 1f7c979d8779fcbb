#pragma once

#include <chrono>

namespace Platform {

/// Holds a loop to a frame rate by sleeping. Frames are due on a fixed beat, so oversleeping does not add up, and a
/// late frame is not made up for by a burst.
class FramePacer {
public:
    /// Sleeps until the next frame is due, and gives the seconds since the last call returned. A rate of 0 or less
    /// means the usual one.
    float AwaitFrame(int framesPerSecond);

private:
    using Clock = std::chrono::steady_clock;

    Clock::time_point lastFrame = Clock::now();
    Clock::time_point due = lastFrame;
};

}  // namespace Platform
