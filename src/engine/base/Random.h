#pragma once

#include <cstdint>
#include <memory>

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

/// While it lives, the source may be drawn from as ever; when it ends, the source is back where it was, so what was
/// drawn meanwhile changes no later draw. For what watches the game, such as a recorder, whose own draws must not make
/// the game draw otherwise than it would have.
class Aside {
public:
    Aside();
    ~Aside();
    Aside(const Aside&) = delete;
    Aside& operator=(const Aside&) = delete;

private:
    struct Kept;
    std::unique_ptr<Kept> kept;
};

}  // namespace Engine::Random
