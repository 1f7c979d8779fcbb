/*
 * Answers questions about time from the one shared `Clock`, read afresh on each call; only
 * `SetScale` changes it.
 */
#include "engine/base/Time.h"

#include <algorithm>
#include <chrono>

#include "engine/base/Shared.h"

namespace Engine::Time {

double Now() {
    const Clock& clock = Shared<Clock>();
    // The flag is tested on each call, so code reached from a fixed step and from a frame can
    // share it.
    return clock.inFixedStep ? clock.fixedNow : clock.now;
}

float Delta() {
    const Clock& clock = Shared<Clock>();
    return clock.inFixedStep ? kFixedStep : clock.delta;
}

double UnscaledNow() {
    return Shared<Clock>().unscaledNow;
}

float UnscaledDelta() {
    return Shared<Clock>().unscaledDelta;
}

float RealDelta() {
    return Shared<Clock>().realDelta;
}

std::uint64_t Frame() {
    return Shared<Clock>().frame;
}

float Scale() {
    return Shared<Clock>().scale;
}

void SetScale(float scale) {
    // A negative scale is raised to 0, so -1 stops game time and 0.5 stays as it is.
    Shared<Clock>().scale = std::max(scale, 0.0f);
}

double Wall() {
    if (const auto& wall = Shared<Clock>().wall) {
        return wall();
    }
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace Engine::Time
