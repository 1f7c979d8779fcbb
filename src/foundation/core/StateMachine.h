#pragma once

#include <functional>

namespace Core {

/// A sequence of steps that holds none: it may always proceed, and is never at any level.
class StateMachine {
public:
    struct State {};

    void Then(const std::function<void()>& /*action*/) {}
    void Reset() {}
    void Or() {}
    bool Proceed() { return true; }
    bool IsAt(int /*level*/) const { return false; }
};

}  // namespace Core
