#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/math/Vector.h"

namespace Zekko {

/// Marks a component whose described members the QA overlay searches for the two attributes below.
class Testable {
public:
    virtual ~Testable() = default;
};

/// On a method: the overlay lists it with a field for each argument. On a field: it is a setting meant for testing.
struct TestHookAttribute {
    using NameProvider = std::function<std::string()>;

    /// The caption; without one, the method's name in title words.
    std::optional<std::string> name;
    bool executeInEditor = false;
    NameProvider nameProvider;
};

/// On a method without parameters: in QA mode a small button floats beside the component and calls it.
struct ButtonAttribute {
    std::string buttonName;
    /// From the component's place on the screen, in pixels; y grows downward.
    Engine::Vec2 absoluteOffset;
    /// The same in fractions of the screen.
    Engine::Vec2 relativeOffset;
    /// A bool property of the component that decides whether the button shows; empty for always.
    std::string shouldShowProperty;
};

}  // namespace Zekko
