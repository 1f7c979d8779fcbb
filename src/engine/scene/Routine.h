#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace Engine {

/// What a routine waits for. Made by the functions below.
struct Wait {
    enum class For { Seconds, UnscaledSeconds, FixedStep, EndOfFrame };

    For what = For::Seconds;
    float seconds = 0;
};

/// Game time. Even a wait of 0 ends on a later frame.
constexpr Wait Seconds(float seconds) {
    return {Wait::For::Seconds, seconds};
}

constexpr Wait UnscaledSeconds(float seconds) {
    return {Wait::For::UnscaledSeconds, seconds};
}

constexpr Wait NextFrame() {
    return Seconds(0);
}

constexpr Wait NextFixedStep() {
    return {Wait::For::FixedStep};
}

/// After the frame has been drawn.
constexpr Wait EndOfFrame() {
    return {Wait::For::EndOfFrame};
}

struct RunningRoutine;

/// A coroutine that belongs to a component, and does nothing until `Component::StartRoutine` takes it. It may
/// `co_await` a `Wait` or another routine.
///
/// Write it as a method and take its parameters by value: references and a lambda's captures do not survive a wait.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Frame = std::coroutine_handle<promise_type>;

    /// Suspends the frame and tells the scheduler what it waits for.
    struct Waiter : std::suspend_always {
        void await_suspend(Frame frame) const;

        Wait wait;
    };

    /// Runs an inner routine in the place of the outer one, which receives what it throws.
    struct Caller : std::suspend_always {
        Frame await_suspend(Frame outer) const;
        void await_resume() const;

        Frame inner;
    };

    /// Goes back to the outer routine, if there is one.
    struct Returner : std::suspend_always {
        std::coroutine_handle<> await_suspend(Frame frame) const noexcept;
    };

    struct promise_type {
        Routine get_return_object() { return Routine(Frame::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        Returner final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
        Waiter await_transform(Wait wait) { return {{}, wait}; }
        Caller await_transform(Routine&& routine) { return {{}, routine.frame}; }

        RunningRoutine* running = nullptr;
        Frame outer;
        std::exception_ptr failure;
    };

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine();

private:
    friend class RoutineScheduler;

    explicit Routine(Frame frame) : frame(frame) {}

    Frame frame;
};

/// Lets a started routine be stopped. Dropping the handle leaves the routine running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RunningRoutine> routine) : routine(std::move(routine)) {}

    bool IsRunning() const;
    /// Harmless when the routine is over. One that stops itself runs on to its next wait.
    void Stop();

private:
    std::weak_ptr<RunningRoutine> routine;
};

}  // namespace Engine
