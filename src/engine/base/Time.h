#pragma once

#include <cstdint>
#include <functional>

namespace Engine {

/// The run's clocks. The `Runtime` advances them; everything else reads them through `Time`.
struct Clock {
    double now = 0;
    double unscaledNow = 0;
    double fixedNow = 0;
    float delta = 0;
    float unscaledDelta = 0;
    /// The real time that the frame stands for, before a long frame is cut short.
    float realDelta = 0;
    float scale = 1;
    std::uint64_t frame = 0;
    bool inFixedStep = false;
    /// Replaces the machine's clock as the source of `Time::Wall` when set.
    std::function<double()> wall;
};

namespace Time {

inline constexpr float kFixedStep = 0.02f;

/// Game time in seconds since the run began. Inside a fixed step it is the fixed clock.
double Now();
/// The game time that this frame, or this fixed step, stands for.
float Delta();
double UnscaledNow();
float UnscaledDelta();
/// The frame's real seconds, however long: for what must catch up on real time rather than replay it as steps.
float RealDelta();
std::uint64_t Frame();

float Scale();
void SetScale(float scale);

/// The time of day, in seconds since 1970 began (UTC).
double Wall();

}  // namespace Time
}  // namespace Engine
