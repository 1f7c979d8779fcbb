/*
 * Drives coroutines from the frame loop. Start moves a routine into a shared record and runs it to
 * its first wait, which writes into that record the frame to resume and the time it is due. A
 * Resume pass advances the records that are due, then erases the finished ones. Stopping a routine
 * only sets a flag; its frame is freed at the end of a pass.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/scene/Component.h"

namespace Engine {

struct RunningRoutine {
    /// Waits are floats and the clock a double; without this a wait of exactly n frames could take one more.
    static constexpr double kTolerance = 1e-6;

    bool IsDue(RoutineScheduler::Moment moment, const Clock& clock) const {
        using enum RoutineScheduler::Moment;
        // A wait begun in frame 10 cannot end before frame 11, even when its time is already
        // reached, so a loop over NextFrame makes one turn a frame.
        const bool isLaterFrame = moment == Frame && clock.frame > waitFrame;
        switch (wait) {
            case Wait::For::Seconds: return isLaterFrame && clock.now + kTolerance >= due;
            case Wait::For::UnscaledSeconds: return isLaterFrame && clock.unscaledNow + kTolerance >= due;
            case Wait::For::FixedStep: return moment == FixedStep && clock.fixedNow > due;
            case Wait::For::EndOfFrame: break;
        }
        return moment == EndOfFrame;
    }

    Routine outermost;
    Ref<const Component> owner;
    Routine::Frame innermost;
    Wait::For wait = Wait::For::Seconds;
    double due = 0;
    std::uint64_t waitFrame = 0;
    bool isOver = false;
};

void Routine::Waiter::await_suspend(Frame frame) const {
    RunningRoutine& running = *frame.promise().running;
    running.innermost = frame;
    running.wait = wait.what;
    running.waitFrame = Time::Frame();
    if (wait.what == Wait::For::FixedStep) {
        running.due = Shared<Clock>().fixedNow;
    } else {
        running.due = (wait.what == Wait::For::UnscaledSeconds ? Time::UnscaledNow() : Time::Now()) + wait.seconds;
    }
}

Routine::Frame Routine::Caller::await_suspend(Frame outer) const {
    // A wait inside the inner routine finds the record through this pointer, and the scheduler
    // then resumes that inner frame directly.
    inner.promise().running = outer.promise().running;
    inner.promise().outer = outer;
    return inner;
}

// Throws inside the outer routine's co_await, where it can be caught; uncaught, it is stored in
// the outer promise and climbs a level further, at last to Advance.
void Routine::Caller::await_resume() const {
    if (inner.promise().failure) {
        std::rethrow_exception(inner.promise().failure);
    }
}

std::coroutine_handle<> Routine::Returner::await_suspend(Frame frame) const noexcept {
    if (frame.promise().outer) {
        return frame.promise().outer;
    }
    return std::noop_coroutine();
}

Routine::~Routine() {
    if (frame) {
        frame.destroy();
    }
}

bool RoutineHandle::IsRunning() const {
    const auto running = routine.lock();
    return running && !running->isOver;
}

void RoutineHandle::Stop() {
    if (const auto running = routine.lock()) {
        running->isOver = true;
    }
}

RoutineHandle RoutineScheduler::Start(const Component& owner, Routine routine) {
    // Read before the move below, which leaves the routine's own handle empty.
    const Routine::Frame frame = routine.frame;
    const auto running = std::make_shared<RunningRoutine>(std::move(routine), owner, frame);
    frame.promise().running = running.get();
    routines.push_back(running);
    Advance(*running);
    return RoutineHandle(running);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (const auto& running : routines) {
        running->isOver = running->isOver || running->owner == &owner;
    }
}

void RoutineScheduler::Resume(Moment moment) {
    const Clock& clock = Shared<Clock>();
    // By index, because a routine may start others; those wait for the next pass.
    for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
        // The reference is to the record, not to the vector's slot, so it stays valid when a
        // routine starts another and the vector grows.
        if (RunningRoutine& running = *routines[i]; !running.isOver && running.IsDue(moment, clock)) {
            Advance(running);
        }
    }
    // No routine is executing here, so this is the one place where their frames can be freed.
    std::erase_if(routines, [](const auto& running) { return running->isOver; });
}

void RoutineScheduler::Advance(RunningRoutine& running) {
    running.innermost.resume();
    if (const Routine::Frame outermost = running.outermost.frame; outermost.done()) {
        running.isOver = true;
        if (const std::exception_ptr failure = outermost.promise().failure) {
            Guarded([&] { std::rethrow_exception(failure); });
        }
    }
}

}  // namespace Engine
