/*
 * Implements a continuation handle over shared state, so an action attached through one copy is
 * run by a call on another. A parent holds the children made by `At`, and they refer back to it
 * weakly, which lets a chain climb to the parent without a reference cycle.
 */
#include "ui/framework/Callback.h"

#include <map>

#include "foundation/core/Timer.h"

namespace Tamsel {

struct Callback::State {
    Action action;
    std::weak_ptr<State> main;
    std::map<int, Callback> animationEventCalls;
};

const Callback Callback::Instant;
const Callback Callback::Null;

Callback Callback::After(float seconds) {
    Callback callback;
    Core::Timer::Run(callback.Caller(), seconds);
    return callback;
}

Callback::Callback() : state(std::make_shared<State>()) {}

Callback Callback::Then(Action action) const {
    if (!IsConstant()) {
        state->action = std::move(action);
    } else if (*this == Instant && action) {
        action();
    }
    return Main();
}

Callback Callback::Then(const Engine::Tracked& owner, Action action) const {
    // An empty action is passed on empty, because once wrapped it could no longer be told from a
    // real one.
    return Then(action ? Action(Engine::TiedTo(owner, std::move(action))) : Action());
}

Callback Callback::At(int animationEventIndex) const {
    Callback child;
    child.state->main = state;
    if (!IsConstant()) {
        // A second request for an index replaces the first child, which `CallEvent` then no longer
        // reaches.
        state->animationEventCalls.insert_or_assign(animationEventIndex, child);
    }
    return child;
}

Callback Callback::Main() const {
    std::shared_ptr<State> main = state->main.lock();
    return main ? Callback(std::move(main)) : Null;
}

void Callback::Call() const {
    // A copy, because the action may replace itself or drop the last handle.
    if (const Action action = state->action) {
        action();
    }
}

void Callback::CallEvent(int animationEventIndex) const {
    if (const auto child = state->animationEventCalls.find(animationEventIndex);
        child != state->animationEventCalls.end()) {
        child->second.Call();
    }
}

Callback::Action Callback::Caller() const {
    return [callback = *this] { callback.Call(); };
}

}  // namespace Tamsel
