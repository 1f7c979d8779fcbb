/*
 * Maps a part of the time to a part of the way with one formula for each Ease, all of which give 0
 * at 0 and 1 at 1.
 */
#include "engine/animation/Ease.h"

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

namespace {

constexpr float kOvershoot = 1.7f;
/// The fall and two rebounds, in half turns of a cosine.
constexpr float kBounceSweep = 2.5f;

}  // namespace

void Describe(EnumBuilder<Ease>& type) {
    type.Names({"Smooth", "Linear", "In", "Out", "Back", "Bounce", "Step"});
}

float Eased(Ease ease, float t) {
    const float rest = 1 - t;
    switch (ease) {
        case Ease::Smooth: return t * t * (3 - 2 * t);
        case Ease::Linear: break;
        case Ease::In: return t * t;
        case Ease::Out: return 1 - rest * rest;
        // Halfway this gives 1 - 0.25 * (0.5 - 0.85), about 1.09.
        case Ease::Back: return 1 - rest * rest * (rest - kOvershoot * t);
        // Reaches 1 where the cosine is 0, at t * t = 0.2, 0.6 and 1.
        case Ease::Bounce: return 1 - rest * std::abs(std::cos(t * t * kBounceSweep * kPi));
        case Ease::Step: return t < 1 ? 0 : 1;
    }
    return t;
}

}  // namespace Engine
