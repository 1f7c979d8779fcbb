#pragma once

#include <string_view>

#include "engine/reflection/Forward.h"

namespace Engine {

/// A colour with straight alpha, white by default. Channels run from 0 to 1, and above that to brighten.
struct Color {
    static void Describe(TypeBuilder<Color>& type);
    /// Reads "#RRGGBB" or "#RRGGBBAA", and throws `std::invalid_argument` for anything else.
    static Color FromHex(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    constexpr Color operator+(Color other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    constexpr Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    bool operator==(const Color&) const = default;

    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace Engine
