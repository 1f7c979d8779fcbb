#include "platform/FramePacer.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace Platform {
namespace {

constexpr int kUsualRate = 60;

}  // namespace

float FramePacer::AwaitFrame(int framesPerSecond) {
    const auto period = Clock::duration(std::chrono::seconds(1)) / (framesPerSecond > 0 ? framesPerSecond : kUsualRate);
    due = std::max(due + period, Clock::now());
    std::this_thread::sleep_until(due);

    const Clock::time_point now = Clock::now();
    return std::chrono::duration<float>(now - std::exchange(lastFrame, now)).count();
}

}  // namespace Platform
