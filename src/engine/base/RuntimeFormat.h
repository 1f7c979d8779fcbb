#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// Fills the one place of a pattern that is known only at run time, such as "{:.2f}". Throws `std::invalid_argument`
/// for a pattern that does not fit a number.
std::string FormatNumber(std::string_view pattern, double number);

}  // namespace Engine
