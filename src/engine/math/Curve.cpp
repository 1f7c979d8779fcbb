/*
 * Describes curves for reflection, builds the named ones from two keys each, and evaluates a curve
 * as a cubic between neighbouring keys. Evaluation searches by time and nothing here sorts, so
 * `keys` must already be in rising order.
 */
#include "engine/math/Curve.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"

namespace Engine {

void Curve::Key::Describe(TypeBuilder<Key>& type) {
    type.Field("time", &Key::time)
        .Field("value", &Key::value)
        .Field("inTangent", &Key::inTangent)
        .Field("outTangent", &Key::outTangent);
}

void Curve::Describe(TypeBuilder<Curve>& type) {
    type.Field("keys", &Curve::keys).FromText(&Named);
}

Curve Curve::Named(std::string_view name) {
    struct Slopes {
        std::string_view name;
        float start;
        float end;
    };
    for (const Slopes& slopes :
         {Slopes{"linear", 1, 1}, Slopes{"ease_in", 0, 2}, Slopes{"ease_out", 2, 0}, Slopes{"ease_in_out", 0, 0}}) {
        if (slopes.name == name) {
            return {{{0, 0, slopes.start, slopes.start}, {1, 1, slopes.end, slopes.end}}};
        }
    }
    throw std::invalid_argument("there is no curve named '" + std::string(name) + "'");
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) {
        return 0;
    }
    // This is the first key strictly later than `time`, so the key before it is at or before
    // `time`, and `span` stays above 0 even where keys share a time.
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key::time);
    if (next == keys.begin() || next == keys.end()) {
        return next == keys.begin() ? keys.front().value : keys.back().value;
    }
    const Key& from = *std::prev(next);
    // Tangents are slopes per unit of time, so `span` scales them to the segment. For `ease_in` at
    // 0.5 the first key adds nothing, and the second gives 0.25 * (2 * 1 - 0.5 * 2) = 0.25.
    const float span = next->time - from.time;
    const float t = (time - from.time) / span;
    const float rest = 1 - t;
    // The cubic Hermite spline.
    return rest * rest * ((1 + 2 * t) * from.value + t * span * from.outTangent) +
           t * t * ((1 + 2 * rest) * next->value - rest * span * next->inTangent);
}

}  // namespace Engine
