#pragma once

#include <vector>

#include "ui/framework/AnimatableUnit.h"

namespace Tamsel {

class Effect;

/// The animations and effects that the page beside it plays after it has been shown (start) and before it is left
/// (end).
class TransitionAnimatable : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TransitionAnimatable>& type);

    /// Some end unit is awaited. Without one, nothing plays before the page is left.
    bool HasBefore() const;
    /// Some end unit is not awaited.
    bool HasAfter() const;

    Callback PlayBefore();
    Callback PlayAfter();
    /// Poses the start units where they will begin.
    void PrepareAnimations();

private:
    std::vector<AnimatableUnit> startPageTransitions;
    std::vector<AnimatableUnit> endPageTransitions;
    std::vector<Engine::Ref<Effect>> startPageEffect;
    std::vector<Engine::Ref<Effect>> endPageEffect;
};

}  // namespace Tamsel
