#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "foundation/core/Approacher.h"

namespace Engine {
class Image;
class ParticleSystem;
class RichText;
}  // namespace Engine

namespace Tamsel {
class Animatable;
class Effect;
class Page;
}  // namespace Tamsel

/// An orb that shows the campaign level. When the player has moved on, its ring fills, and then it shows the new level.
class NextCharacterBarDisplay : public Engine::Component, public Core::Approacher::ApproachListener {
public:
    static void Describe(Engine::TypeBuilder<NextCharacterBarDisplay>& type);

    void OnTapOrb();
    void OnLockPress();

    void OnStartApproach() override;
    void OnValueChange() override { SetCompletionDisplay(approacher.displayValue); }
    void OnFinishApproach() override;

private:
    void WhenStarted() override;
    void EachFrame() override;

    void UpdateOrb();
    void SetCompletionDisplay(float completion);
    void LevelUpEffect();

    Engine::Ref<Engine::RichText> level;
    std::vector<Engine::Ref<Engine::Image>> fillers;
    /// Hidden once there is nobody left to meet.
    Engine::Ref<Engine::Image> characterSilhouette;
    /// A glow that brightens as the ring fills.
    Engine::Ref<Engine::Image> exciter;
    Engine::Ref<Engine::ParticleSystem> changeEffect;
    Engine::Ref<Tamsel::Animatable> insufficientXPAlert;
    Engine::Ref<Tamsel::Page> characters;
    Engine::Ref<Tamsel::Effect> levelUpEffect;

    Core::SmoothApproacher approacher;
    /// The level that is shown.
    int lLevel = 0;
    bool levelingWaiting = false;
};
