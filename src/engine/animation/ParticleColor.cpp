/*
 * Reads a gradient from words of hex colours parted by spaces, and finds the colour at a place
 * along it.
 */
#include "engine/animation/ParticleColor.h"

#include <algorithm>

#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"

namespace Engine {

void ParticleColor::Describe(TypeBuilder<ParticleColor>& type) {
    type.Field("colors", &ParticleColor::colors)
        .Field("stepped", &ParticleColor::stepped)
        .FromText([](std::string_view text) {
            ParticleColor gradient;
            while (!text.empty()) {
                const std::string_view word = text.substr(0, text.find(' '));
                gradient.colors.push_back(Color::FromHex(word));
                text.remove_prefix(std::min(word.size() + 1, text.size()));
            }
            return gradient;
        });
}

Color ParticleColor::Evaluate(float t) const {
    if (colors.size() < 2) {
        return Single();
    }
    const std::size_t spans = stepped ? colors.size() : colors.size() - 1;
    const float place = Clamp01(t) * static_cast<float>(spans);
    // Three colours at 0.75 give place 1.5, halfway from the second to the third; stepped, they
    // give place 2.25 and the third. At 1 the minimum keeps the index inside.
    const std::size_t index = std::min(static_cast<std::size_t>(place), spans - 1);
    return stepped ? colors[index] : Lerp(colors[index], colors[index + 1], place - static_cast<float>(index));
}

}  // namespace Engine
