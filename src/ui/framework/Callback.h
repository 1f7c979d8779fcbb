#pragma once

#include <functional>
#include <memory>

#include "engine/base/Tracked.h"

namespace Tamsel {

/// What an animated or timed operation returns, so that its caller can attach the next step. It is a handle: copies
/// share one continuation.
///
/// A producer makes a callback, returns it, and calls it once its work is over, never before it has returned. Steps
/// inside a clip hang on children: `Play().At(0).Then(a).At(1).Then(b).Then(done)`.
class Callback {
public:
    using Action = std::function<void()>;

    /// Stands for work that is over already: `Then` runs its action at once.
    static const Callback Instant;
    /// Stands for work that was refused: nothing fires it.
    static const Callback Null;

    /// Fires after this much time, whatever becomes of the caller.
    static Callback After(float seconds);

    /// A new root that nothing has fired.
    Callback();

    /// Sets the one continuation, in place of any earlier one. Gives `Main()`.
    Callback Then(Action action) const;
    /// The same for an action that captures `owner`: it is skipped once the owner is gone.
    Callback Then(const Engine::Tracked& owner, Action action) const;

    /// A new child, which fires at the clip's event of this index.
    Callback At(int animationEventIndex) const;
    /// The callback that this child was made on; `Null` for a root.
    Callback Main() const;

    /// Runs the continuation, if there is one, and keeps it.
    void Call() const;
    /// Calls the child of this index, if there is one.
    void CallEvent(int animationEventIndex) const;

    /// An action that calls this callback, for handing on the end of inner work: `Play().Then(done.Caller())`.
    Action Caller() const;

    bool operator==(const Callback&) const = default;

private:
    struct State;

    explicit Callback(std::shared_ptr<State> state) : state(std::move(state)) {}
    /// The two constants outlive every run, so they must keep nothing.
    bool IsConstant() const { return *this == Instant || *this == Null; }

    std::shared_ptr<State> state;
};

}  // namespace Tamsel
