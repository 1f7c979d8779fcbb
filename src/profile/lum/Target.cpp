/*
 * Registers three components for use in content, of which only Target has behaviour here.
 */
#include "profile/lum/Target.h"

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/LumU.h"

namespace Lum {

ULVARO_REGISTER(Target);
ULVARO_REGISTER(TargetSet);
ULVARO_REGISTER(BlendBones);

void Target::Describe(Engine::TypeBuilder<Target>& type) {
    type.Base<Engine::Component>();
}

Engine::Ref<AvatarComponent> Target::GetAvatarComponent() const {
    // Searches on each call instead of keeping the result, so the answer stays right after the
    // node moves to another part. Inactive ancestors count as well.
    return LumU::GetComponentInParents<AvatarComponent>(*this);
}

void TargetSet::Describe(Engine::TypeBuilder<TargetSet>& type) {
    type.Base<Engine::Component>();
}

void BlendBones::Describe(Engine::TypeBuilder<BlendBones>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Lum
