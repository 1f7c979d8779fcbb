/*
 * Points each particle system at a target node by setting its velocity, once when the target is
 * set and then on every frame while the effect is showing.
 */
#include "ui/framework/TrailTarget.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/ParticleEffect.h"
#include "ui/framework/TrailTargetPoint.h"

namespace Tamsel {

ULVARO_REGISTER(TrailTarget);

void TrailTarget::Describe(Engine::TypeBuilder<TrailTarget>& type) {
    type.Base<Component>()
        .Field("targetPointId", &TrailTarget::targetPointId)
        .Field("particleSystems", &TrailTarget::particleSystems)
        .Field("target", &TrailTarget::target);
}

void TrailTarget::SetTarget(Engine::Node& node) {
    target = node;
    Steer();
}

void TrailTarget::WhenCreated() {
    particleEffect = GetNode().Find<ParticleEffect>();
    if (!target) {
        target = GetNode();
    }
}

void TrailTarget::WhenStarted() {
    // An id that is unset or matches no point leaves `target` as it was, which is the component's
    // own node unless another was given.
    if (const auto point = targetPointId.empty() ? nullptr : TrailTargetPoint::Find(targetPointId)) {
        SetTarget(point->GetNode());
    }
}

void TrailTarget::EachFrame() {
    if (target && particleEffect && particleEffect->IsShowing()) {
        Steer();
    }
}

void TrailTarget::Steer() {
    for (const auto& system : particleSystems) {
        // The target's place in the system's own space serves directly as the velocity: a target 3
        // units along its x axis gives (3, 0, 0).
        system->SetVelocity(system->GetNode().WorldToLocal().Point(target->Position()));
    }
}

}  // namespace Tamsel
