#pragma once

#include "engine/scene/Component.h"
#include "foundation/audio/Noise.h"

namespace Brumo {

/// The sound of an animation, an effect or a page, played at a slightly different pitch each time.
class NoiseEffect : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<NoiseEffect>& type);

    void Play();

    Noise noise;
    float pitchVariation = 0;
};

}  // namespace Brumo
