#pragma once

#include "engine/base/Listeners.h"
#include "foundation/audio/Noise.h"
#include "foundation/core/Pooler.h"
#include "goods/prizes/Tinted.h"
#include "goods/wallet/Ware.h"
#include "ui/framework/ColorProfile.h"
#include "ui/framework/Mover.h"

namespace Engine {
class Clip;
class Image;
class Trail;
}  // namespace Engine

namespace Tamsel {
class Animatable;
class Effect;
}  // namespace Tamsel

class PlayerBuff;
class Slot;

/// One stone: a pooled node that flies between holders, glows on the way, and answers its landing. A stone's template
/// is also a type of stone that can be owned, so it carries that type's name, icon and colours.
class Ball : public Engine::Component,
             public Mover::MoverComponent,
             public Mercantile::Ware::Content,
             public Tinted,
             public Zezideda::Pooler::IPoolObjectRecycler {
public:
    struct MoveCompleteListener {
        virtual ~MoveCompleteListener() = default;
        virtual void OnMoveComplete(Ball& ball) = 0;
    };

    static void Describe(Engine::TypeBuilder<Ball>& type);

    void AddMoveCompleteListener(Engine::Ref<MoveCompleteListener> listener) { MoveCompleteListeners.Add(listener); }
    void RemoveMoveCompleteListener(Engine::Ref<MoveCompleteListener> listener) {
        MoveCompleteListeners.Remove(listener);
    }

    /// Flies to a point of the world.
    void MoveTo(Engine::Vec3 position);
    void HightlightBall();
    void UnHighlightBall();
    /// Shows the destruction and goes back to the pool.
    void Die();

    std::string GetTag() const override { return "Ball"; }
    Engine::Color GetColor() const override { return shadowTint; }

    Engine::Ref<Engine::Sprite> icon;
    std::string stoneName;
    Tamsel::ColorProfile::Field colors;
    /// Templates of what this type of stone brings to its side.
    std::vector<Engine::Ref<PlayerBuff>> buffs;
    Engine::Ref<Engine::Image> shadow;
    Engine::Color shadowTint;
    Engine::Ref<Ball> templateObject;
    Engine::Ref<Mover> mover;
    Engine::Ref<Engine::Trail> trailRenderer;

private:
    void WhenCreated() override;
    void WhenEnabled() override;
    void OnMoveStart() override;
    void OnMoveComplete() override;
    void OnPoolerRecycle(Engine::Node& /*instance*/) override { MoveCompleteListeners.Clear(); }

    /// The pit or store that the stone belongs to; empty while it is in the sowing hand.
    Engine::Ref<Slot> HoldingSlot() const;
    void FadeGlow(float alpha, float seconds);

    Engine::Listeners<MoveCompleteListener> MoveCompleteListeners;
    Engine::Ref<Engine::Clip> landingAnimation;
    Engine::Ref<Tamsel::Effect> landingEffect;
    Engine::Ref<Tamsel::Effect> destructionEffect;
    Engine::Ref<Engine::Image> transitGlow;
    Brumo::Noise landNoise;
    Brumo::Noise launchNoise;
    Brumo::Noise moveNoise;
    Engine::Ref<Tamsel::Animatable> animatable;
};
