#pragma once

#include <span>

#include "ui/framework/Animatable.h"

namespace Tamsel {

/// An animatable with a clip and a direction, so that content can list several to be played together.
struct AnimatableUnit {
    static void Describe(Engine::TypeBuilder<AnimatableUnit>& type);

    static void PrepareSet(std::span<const AnimatableUnit> units);
    /// Plays them all, and gives the callback of the first awaited one that takes longest.
    static Callback PlaySet(std::span<const AnimatableUnit> units);

    void Prepare() const;
    /// The animatable has its own direction back at the end.
    Callback Play() const;

    Engine::Ref<Animatable> animatable;
    Engine::Ref<Engine::Clip> animationClip;
    bool reverse = false;
    bool skipAwait = false;
};

}  // namespace Tamsel
