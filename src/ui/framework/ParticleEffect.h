#pragma once

#include "ui/framework/Effect.h"

namespace Tamsel {

/// An effect made of the active particle systems at and below its node. It lives until their last particle has died.
class ParticleEffect : public Effect {
public:
    static void Describe(Engine::TypeBuilder<ParticleEffect>& type);

    float GetLifetime() const override;

private:
    void OnStop() override;
    void OnShow() override;
};

}  // namespace Tamsel
