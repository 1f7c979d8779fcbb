/*
 * Copies its own pitch variation into the noise before each play, so a variation given on the
 * noise itself is overwritten.
 */
#include "foundation/audio/NoiseEffect.h"

#include "engine/reflection/Reflect.h"

namespace Brumo {

ULVARO_REGISTER(NoiseEffect);

void NoiseEffect::Describe(Engine::TypeBuilder<NoiseEffect>& type) {
    type.Field("noise", &NoiseEffect::noise)
        .Field("pitchVariation", &NoiseEffect::pitchVariation)
        .Method("Play", &NoiseEffect::Play);
}

void NoiseEffect::Play() {
    noise.RandomizePitch(pitchVariation);
    noise.Play();
}

}  // namespace Brumo
