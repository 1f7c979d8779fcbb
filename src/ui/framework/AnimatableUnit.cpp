/*
 * Plays a list of clips together, each on the animatable its unit names, and answers with one
 * callback to wait for. `PrepareSet` poses the units at their starts without playing them.
 */
#include "ui/framework/AnimatableUnit.h"

#include "engine/reflection/Reflect.h"

namespace Tamsel {

void AnimatableUnit::Describe(Engine::TypeBuilder<AnimatableUnit>& type) {
    type.Field("animatable", &AnimatableUnit::animatable)
        .Field("animationClip", &AnimatableUnit::animationClip)
        .Field("reverse", &AnimatableUnit::reverse)
        .Field("skipAwait", &AnimatableUnit::skipAwait);
}

void AnimatableUnit::PrepareSet(std::span<const AnimatableUnit> units) {
    for (const AnimatableUnit& unit : units) {
        unit.Prepare();
    }
}

Callback AnimatableUnit::PlaySet(std::span<const AnimatableUnit> units) {
    Callback result = Callback::Instant;
    float longest = 0;
    for (const AnimatableUnit& unit : units) {
        if (!unit.animatable) {
            continue;
        }
        const float time = unit.animationClip ? unit.animationClip->Length() + unit.animatable->Delay() : 0;
        const Callback played = unit.Play();
        // Strictly greater, so the first of equals wins: with times 1, 2 (`skipAwait`), 1.5 and
        // 1.5, the third unit's callback is given.
        if (time > longest && !unit.skipAwait) {
            longest = time;
            result = played;
        }
    }
    return result;
}

void AnimatableUnit::Prepare() const {
    if (animatable) {
        animatable->PrepareFor(animationClip, reverse);
    }
}

Callback AnimatableUnit::Play() const {
    if (!animatable->CanPlay() || !animationClip) {
        return Callback::Instant;
    }
    // `Begin` reads the direction after the delay, so the old one is put back when the play ends
    // and not as soon as `Play` returns.
    const bool wasReverse = animatable->IsReverse();
    animatable->SetReverse(reverse);
    Callback done;
    animatable->Play(animationClip).Then([player = animatable, wasReverse, done] {
        player->SetReverse(wasReverse);
        done.Call();
    });
    return done;
}

}  // namespace Tamsel
