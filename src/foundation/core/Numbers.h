#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/math/Vector.h"

namespace Core {

/// With digit groups as the device's language writes them: "1,234,567".
std::string Comma(std::int64_t number);
/// Whether the text is a decimal number as the device's language writes it.
bool IsNumeric(std::string_view text);

template <class T>
constexpr T Above(T value, std::type_identity_t<T> min) {
    return value < min ? min : value;
}

template <class T>
constexpr T Below(T value, std::type_identity_t<T> max) {
    return value > max ? max : value;
}

/// The bounds may come in either order.
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    const T low = min > max ? max : min;
    const T high = min < max ? max : min;
    return Below(Above(value, low), high);
}

constexpr Engine::Vec3 Clamp(Engine::Vec3 vector, Engine::Vec3 min, Engine::Vec3 max) {
    return {Clamp(vector.x, min.x, max.x), Clamp(vector.y, min.y, max.y), Clamp(vector.z, min.z, max.z)};
}

/// Wraps the value into 0 up to `within`. Within 0, it stays as it is.
constexpr int Cycle(int value, int within) {
    if (within == 0) {
        return value;
    }
    const int remainder = value % within;
    return remainder < 0 ? remainder + within : remainder;
}

template <class List>
requires std::is_class_v<List>
constexpr int Cycle(int value, const List& list) {
    return Cycle(value, static_cast<int>(list.size()));
}

/// Both ends count, and may come in either order.
constexpr bool IsBetween(double value, double a, double b) {
    return value >= Below(a, b) && value <= Above(a, b);
}

/// Whether two ranges, each given by its ends in either order, touch or overlap.
constexpr bool IsIntersecting(Engine::Vec2 range1, Engine::Vec2 range2) {
    return IsBetween(range1.x, range2.x, range2.y) || IsBetween(range1.y, range2.x, range2.y) ||
           IsBetween(range2.x, range1.x, range1.y);
}

/// Squeezes any number into -1 to 1; 100 gives a half.
float Asymptote(float value);

}  // namespace Core

namespace Translate {

/// An amount as the player sees it: in digit groups, and rounded with halves going to the even neighbour.
std::string Get(int amount);
std::string Get(double amount);

}  // namespace Translate
