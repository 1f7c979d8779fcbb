#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/reflection/Object.h"

namespace Engine {

class Box;

/// One call that content has wired up: `{target: ../Popup, call: PopupDisplay.Close, argument: ...}`.
struct Action {
    static void Describe(TypeBuilder<Action>& type);

    /// Does nothing when the target is gone. Without an argument of its own the method gets `eventValue`, if it takes
    /// one.
    void Invoke(const Box& eventValue) const;

    Ref<Object> target;
    std::string method;
    /// The argument, as text or, for a parameter that is a reference, as the object.
    std::optional<std::string> argument;
    Ref<Object> objectArgument;
};

/// The calls bound to a click or another event.
using ActionList = std::vector<Action>;

/// Makes the calls in order, over a copy of the list. One that throws is logged, and the rest still run.
void Invoke(const ActionList& actions);
void Invoke(const ActionList& actions, const Box& eventValue);

}  // namespace Engine
