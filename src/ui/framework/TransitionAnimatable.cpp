/*
 * Starts a page's sets of animation units and effects, the end set before the page is left and the
 * start set after it is shown. The `Callback` handed back comes from the units alone, so the
 * effects have no part in it.
 */
#include "ui/framework/TransitionAnimatable.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "ui/framework/Effect.h"

namespace Tamsel {

ULVARO_REGISTER(TransitionAnimatable);

void TransitionAnimatable::Describe(Engine::TypeBuilder<TransitionAnimatable>& type) {
    type.Base<Component>()
        .Field("startPageTransitions", &TransitionAnimatable::startPageTransitions)
        .Field("endPageTransitions", &TransitionAnimatable::endPageTransitions)
        .Field("startPageEffect", &TransitionAnimatable::startPageEffect)
        .Field("endPageEffect", &TransitionAnimatable::endPageEffect);
}

bool TransitionAnimatable::HasBefore() const {
    // False for an empty list, for which `all_of` holds. With one awaited unit and one that skips
    // the wait, both this and `HasAfter` are true.
    return !std::ranges::all_of(endPageTransitions, &AnimatableUnit::skipAwait);
}

bool TransitionAnimatable::HasAfter() const {
    return std::ranges::any_of(endPageTransitions, &AnimatableUnit::skipAwait);
}

Callback TransitionAnimatable::PlayBefore() {
    Effect::PlaySet(endPageEffect);
    return AnimatableUnit::PlaySet(endPageTransitions);
}

Callback TransitionAnimatable::PlayAfter() {
    Effect::PlaySet(startPageEffect);
    return AnimatableUnit::PlaySet(startPageTransitions);
}

void TransitionAnimatable::PrepareAnimations() {
    // Only the units are posed; the start effects are untouched until `PlayAfter`.
    AnimatableUnit::PrepareSet(startPageTransitions);
}

}  // namespace Tamsel
