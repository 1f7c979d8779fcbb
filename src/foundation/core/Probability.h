#pragma once

#include <vector>

#include "engine/base/Random.h"
#include "engine/math/Curve.h"

namespace Core {

/// An item with its weight in a draw. Weights are relative, and need not add up to 1.
template <class T>
struct Probability {
    static void Describe(Engine::TypeBuilder<Probability>& type) {
        type.Field("value", &Probability::value).Field("probability", &Probability::probability);
    }

    T value{};
    float probability = 0;
};

namespace RandomProbability {

/// Gives the default value for an empty list, and the first item when all weights are 0.
template <class T>
T GetRandomProbable(const std::vector<Probability<T>>& list) {
    float total = 0;
    for (const Probability<T>& entry : list) {
        total += entry.probability;
    }
    const float draw = Engine::Random::Real(0, total);
    // Adding up again ends on exactly the total, where subtracting could leave a crumb and draw nothing.
    float reached = 0;
    for (const Probability<T>& entry : list) {
        reached += entry.probability;
        if (draw <= reached) {
            return entry.value;
        }
    }
    return T{};
}

/// A time on the curve, where each key's value is the density up to the next key. Throws for fewer than two keys.
float RandomFromDensityBlocks(const Engine::Curve& blocks);

}  // namespace RandomProbability
}  // namespace Core
