/*
 * Runs a chain of timers in which each tick adds one, shows the count and schedules the next tick.
 * Starting aborts the pending timer first, so two chains never count at once.
 */
#include "ui/widgets/TransientCounterDisplay.h"

#include "engine/base/Format.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Timer.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;

}  // namespace

ULVARO_REGISTER(TransientCounterDisplay);

void TransientCounterDisplay::Describe(Engine::TypeBuilder<TransientCounterDisplay>& type) {
    type.Field("interval", &TransientCounterDisplay::interval)
        .Field("counterText", &TransientCounterDisplay::counterText);
}

void TransientCounterDisplay::StartCounter() {
    StopCounter();
    counterTime = 0;
    ShowAndSchedule();
}

void TransientCounterDisplay::StopCounter() {
    Core::Timer::Abort(timerId);
}

void TransientCounterDisplay::UpdateCounter() {
    ++counterTime;
    ShowAndSchedule();
}

void TransientCounterDisplay::ShowAndSchedule() {
    // The count is of ticks, which are seconds only while interval is 1. A count of 75 shows 1:15,
    // and the minutes wrap at the hour, so 3605 shows 0:05.
    counterText->SetText(
        Engine::Format("{}:{:02}", counterTime / kSecondsPerMinute % kMinutesPerHour, counterTime % kSecondsPerMinute));
    timerId = Core::Timer::Run(Engine::TiedTo(*this, [this] { UpdateCounter(); }), interval);
}
