#pragma once

#include <fmt/core.h>

namespace Engine {

/// Fills the "{}" places of a pattern that is checked at compile time.
template <class... Args>
std::string Format(fmt::format_string<Args...> pattern, Args&&... args) {
    return fmt::format(pattern, std::forward<Args>(args)...);
}

}  // namespace Engine
