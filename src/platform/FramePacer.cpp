/*
 * Spaces out a loop's frames by keeping the next due time and the last return time between calls.
 */
#include "platform/FramePacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace Platform {

float FramePacer::AwaitFrame(int framesPerSecond, const InputWait& awaitInput) {
    const auto period = Clock::duration(std::chrono::seconds(1)) / (framesPerSecond > 0 ? framesPerSecond : kUsualRate);
    // At 60 frames a period is about 16.7 ms; a loop 50 ms late takes the present as due and drops
    // the missed beats.
    due = std::max(due + period, Clock::now());
    if (awaitInput(due)) {
        // The beat starts again from here.
        const Clock::time_point soonest = lastFrame + Clock::duration(std::chrono::seconds(1)) / (2 * kUsualRate);
        std::this_thread::sleep_until(soonest);
        due = std::max(Clock::now(), soonest);
    }

    const Clock::time_point now = Clock::now();
    return std::chrono::duration<float>(now - std::exchange(lastFrame, now)).count();
}

}  // namespace Platform
