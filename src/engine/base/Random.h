#pragma once

#include <cstdint>

#include "engine/math/Vector.h"

/// The game's one random source. The same seed gives the same draws on every machine. Main thread only.
namespace Engine::Random {

void Seed(std::uint64_t seed);

/// From `low` up to but not including `high`; `low` when that range is empty.
int Integer(int low, int high);

/// From `low` to `high`, both included.
float Real(float low = 0, float high = 1);

/// A point of the disc of radius 1.
Vec2 InsideCircle();

}  // namespace Engine::Random
