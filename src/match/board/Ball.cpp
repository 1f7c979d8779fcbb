/*
 * Gives a stone its glow, trail, sounds and landing show as it flies. The mover callbacks drive
 * it: a start lights the glow and trail, and a landing updates the slot, tells the listeners and
 * then winds the show down. What is played depends on the holder, which is looked up through the
 * parents, so a stone must be put under its new holder before it is sent there.
 */
#include "match/board/Ball.h"

#include "engine/animation/Clip.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/reflection/Reflect.h"
#include "foundation/localization/TranslateField.h"
#include "match/board/PlayerBuff.h"
#include "match/board/Slot.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

using Engine::Ref;

namespace {

constexpr float kQuickGlowFade = 0.3f;
constexpr float kAfterglow = 3;

}  // namespace

ULVARO_REGISTER(Ball);

void Ball::Describe(Engine::TypeBuilder<Ball>& type) {
    type.Field("icon", &Ball::icon)
        .Field("stoneName", &Ball::stoneName, Redadaz::TranslateField{})
        .Field("colors", &Ball::colors)
        .Field("buffs", &Ball::buffs)
        .Field("landingAnimation", &Ball::landingAnimation)
        .Field("landingEffect", &Ball::landingEffect)
        .Field("destructionEffect", &Ball::destructionEffect)
        .Field("transitGlow", &Ball::transitGlow)
        .Field("shadow", &Ball::shadow)
        .Field("shadowTint", &Ball::shadowTint)
        .Field("landNoise", &Ball::landNoise)
        .Field("launchNoise", &Ball::launchNoise)
        .Field("moveNoise", &Ball::moveNoise);
}

void Ball::WhenCreated() {
    mover = GetNode().Find<Mover>();
    animatable = GetNode().Find<Tamsel::Animatable>();
    trailRenderer = GetNode().FindBelow<Engine::Trail>(Engine::Include::Inactive);
}

void Ball::WhenEnabled() {
    FadeGlow(0, kAfterglow);
}

void Ball::MoveTo(Engine::Vec3 position) {
    mover->SetWorldMovementTarget(position);
}

void Ball::HightlightBall() {
    FadeGlow(1, kQuickGlowFade);
}

void Ball::UnHighlightBall() {
    FadeGlow(0, kQuickGlowFade);
}

void Ball::Die() {
    if (destructionEffect) {
        Tamsel::Effector::ShowEffect(*destructionEffect, GetNode().Position());
    }
    Zezideda::Pooler::Destroy(GetNode());
}

void Ball::OnMoveStart() {
    const Ref<Slot> slot = HoldingSlot();
    // Drops the delayed switch-off of the trail from the last landing, which would cut the trail
    // in mid-flight.
    StopAllRoutines();
    HightlightBall();
    if (trailRenderer) {
        trailRenderer->SetEnabled(true);
    }
    (slot ? moveNoise : launchNoise).Play();
}

void Ball::OnMoveComplete() {
    // Looked up before the listeners run, since one of them may move the stone to another holder
    // at once.
    const Ref<Slot> slot = HoldingSlot();
    if (slot) {
        slot->UpdateBallNumber();
    }
    MoveCompleteListeners.Trigger(&MoveCompleteListener::OnMoveComplete, *this);
    if (trailRenderer) {
        // The trail stays on for its own length of time, so that its tail can run out.
        RunAfter(trailRenderer->time, [this] { trailRenderer->SetEnabled(false); });
    }
    // In the hand there is no landing show, and the glow stays lit.
    if (slot) {
        if (animatable && landingAnimation) {
            animatable->Play(landingAnimation);
        }
        if (landingEffect) {
            landingEffect->Show();
        }
        FadeGlow(0, kAfterglow);
        landNoise.Play();
    }
}

Ref<Slot> Ball::HoldingSlot() const {
    // The stone's parent is the holder, and the slot sits one node above that.
    const Ref<Engine::Node> aboveHolder = GetNode().FindPath("../..");
    return aboveHolder ? aboveHolder->Find<Slot>() : nullptr;
}

void Ball::FadeGlow(float alpha, float seconds) {
    if (transitGlow) {
        transitGlow->FadeAlpha(alpha, seconds);
    }
}
