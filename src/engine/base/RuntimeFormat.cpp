/*
 * Formats a number by a run-time pattern, so "{:.2f}" turns 3.14159 into "3.14", and translates
 * fmt's error into a standard one.
 */
#include "engine/base/RuntimeFormat.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Engine {

std::string FormatNumber(std::string_view pattern, double number) {
    try {
        return fmt::format(fmt::runtime(pattern), number);
    } catch (const fmt::format_error& error) {
        throw std::invalid_argument(error.what());
    }
}

}  // namespace Engine
