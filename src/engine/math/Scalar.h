#pragma once

#include <cmath>

namespace Engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRadiansPerDegree = kPi / 180;

constexpr float Clamp01(float value) {
    return value < 0 ? 0 : (value > 1 ? 1 : value);
}

/// The value `t` of the way from `from` to `to`, for numbers, vectors and colours; `t` may leave 0 to 1.
template <class T>
constexpr T LerpUnclamped(T from, T to, float t) {
    return from * (1 - t) + to * t;
}

/// The same with `t` held to 0 to 1.
template <class T>
constexpr T Lerp(T from, T to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}

/// How far `value` lies between `from` and `to`, held to 0 to 1; 0 when the two are equal.
constexpr float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

/// The nearest integer, halves going to the even one. Saturates, and gives 0 for a value that is not a number.
int RoundToInt(double value);

}  // namespace Engine
