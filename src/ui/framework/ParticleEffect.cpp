/*
 * Treats the particle systems found from its node as one effect: showing plays them all, stopping
 * stops them all, and the lifetime is worked out afresh from them on each call.
 */
#include "ui/framework/ParticleEffect.h"

#include <algorithm>

#include "engine/animation/ParticleSystem.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Tamsel {

using Engine::ParticleSystem;

ULVARO_REGISTER(ParticleEffect);

void ParticleEffect::Describe(Engine::TypeBuilder<ParticleEffect>& type) {
    type.Base<Effect>();
}

float ParticleEffect::GetLifetime() const {
    float longest = 0;
    for (const auto& system : GetNode().FindAllBelow<ParticleSystem>()) {
        // A particle born at the very end of the emission still lives out its time, so a duration
        // of 2 with a start lifetime of 1.5 gives 3.5.
        longest = std::max(longest, system->Duration() + system->StartLifetime());
    }
    return longest;
}

void ParticleEffect::OnStop() {
    for (const auto& system : GetNode().FindAllBelow<ParticleSystem>()) {
        system->Stop();
    }
}

void ParticleEffect::OnShow() {
    for (const auto& system : GetNode().FindAllBelow<ParticleSystem>()) {
        system->Play();
    }
}

}  // namespace Tamsel
