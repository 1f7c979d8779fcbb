#pragma once

#include <vector>

#include "ui/framework/TamselComponent.h"

namespace Engine {
class Mask;
class ParticleSystem;
}  // namespace Engine

namespace Tamsel {

/// Switches off the particle systems at and below its node while they lie outside the mask around it, as in a list
/// that has been scrolled.
class ParticleHider : public TamselComponent {
public:
    static void Describe(Engine::TypeBuilder<ParticleHider>& type);

private:
    void WhenEnabled() override;
    void EachFrame() override;

    Engine::Ref<Engine::Mask> mask;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
};

}  // namespace Tamsel
