#pragma once

#include <string_view>
#include <vector>

#include "engine/reflection/Forward.h"

namespace Engine {

/// A smooth function through keys in rising time, which holds its end values outside them; 0 without keys.
///
/// Content gives `{keys: [[time, value, inTangent, outTangent], ...]}`, or names a curve from (0, 0) to (1, 1):
/// `linear`, `ease_in`, `ease_out` or `ease_in_out`.
struct Curve {
    struct Key {
        static void Describe(TypeBuilder<Key>& type);

        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    static void Describe(TypeBuilder<Curve>& type);
    static Curve Named(std::string_view name);

    float Evaluate(float time) const;

    std::vector<Key> keys;
};

}  // namespace Engine
