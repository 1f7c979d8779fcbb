/*
 * Sets a sprite's alpha in each frame from the difference in height between two nodes, whichever
 * of them is the higher.
 */
#include "profile/lum/AlphaFader.h"

#include "engine/graphics/SpriteRenderer.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Lum {

namespace {

constexpr float kThresholdUnit = 0.1f;

}  // namespace

ULVARO_REGISTER(AlphaFader);

void AlphaFader::Describe(Engine::TypeBuilder<AlphaFader>& type) {
    type.Field("transform1", &AlphaFader::transform1)
        .Field("transform2", &AlphaFader::transform2)
        .Field("multiplier", &AlphaFader::multiplier)
        .Field("threshold", &AlphaFader::threshold)
        .Field("offset", &AlphaFader::offset);
}

void AlphaFader::EachFrame() {
    const float gap = std::abs(offset + transform1->Position().y - transform2->Position().y);
    // With multiplier 2, threshold 1 and a gap of 0.4 the alpha is 2 * (0.4 - 0.1) = 0.6, and from
    // a gap of 0.6 on it stays at 1.
    GetNode().Find<Engine::SpriteRenderer>()->color.a =
        Engine::Clamp01(multiplier * (gap - threshold * kThresholdUnit));
}

}  // namespace Lum
