#pragma once

#include <vector>

#include "ui/framework/Effect.h"

namespace Tamsel {

class Animatable;

/// An effect made of clips: it plays the animatables at and below its node, and lives as long as the longest clip.
class AnimationEffect : public Effect {
public:
    static void Describe(Engine::TypeBuilder<AnimationEffect>& type);

    float GetLifetime() const override;

private:
    void OnStop() override {}
    void OnShow() override;

    std::vector<Engine::Ref<Animatable>> Animatables() const;

    /// Only the node's own animatables play, and its graphics go on taking taps.
    bool local = false;
};

}  // namespace Tamsel
