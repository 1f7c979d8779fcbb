#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class ParticleSystem;
}

namespace Tamsel {

class ParticleEffect;

/// Steers the particles of the `ParticleEffect` beside it, so that they reach a place on screen in one second.
class TrailTarget : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TrailTarget>& type);

    Engine::Ref<Engine::Node> Target() const { return target; }
    void SetTarget(Engine::Node& node);

private:
    void WhenCreated() override;
    void WhenStarted() override;
    void EachFrame() override;

    void Steer();

    /// The id of a `TrailTargetPoint` to aim at, in place of `target`.
    std::string targetPointId;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particleSystems;
    Engine::Ref<Engine::Node> target;

    Engine::Ref<ParticleEffect> particleEffect;
};

}  // namespace Tamsel
