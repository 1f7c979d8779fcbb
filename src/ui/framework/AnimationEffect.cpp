/*
 * Measures and plays one set of animatables, gathered afresh by a shared helper on each call, so
 * the lifetime and the playback agree on who takes part.
 */
#include "ui/framework/AnimationEffect.h"

#include <algorithm>

#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"

namespace Tamsel {

ULVARO_REGISTER(AnimationEffect);

void AnimationEffect::Describe(Engine::TypeBuilder<AnimationEffect>& type) {
    type.Base<Effect>().Field("local", &AnimationEffect::local);
}

float AnimationEffect::GetLifetime() const {
    // Stays zero when there is no clip at all. Lengths of 0.5 and 1.5 give 1.5, not 2, because the
    // clips are all started together.
    float longest = 0;
    for (const auto& animatable : Animatables()) {
        if (const auto clip = animatable->GetClip()) {
            longest = std::max(longest, clip->Length());
        }
    }
    return longest;
}

void AnimationEffect::OnShow() {
    if (!local) {
        for (const auto& graphic : GetNode().FindAllBelow<Engine::Graphic>()) {
            graphic->hitTarget = false;
        }
    }
    for (const auto& animatable : Animatables()) {
        animatable->Play();
    }
}

std::vector<Engine::Ref<Animatable>> AnimationEffect::Animatables() const {
    // The subtree search takes in inactive nodes, so a clip on a hidden child counts towards the
    // lifetime too.
    return local ? GetNode().FindAll<Animatable>() : GetNode().FindAllBelow<Animatable>(Engine::Include::Inactive);
}

}  // namespace Tamsel
