/*
 * Lights a single star, at once or with a delay, sound and effects. An animated star also
 * remembers whether it was won before, and `ShowStar` picks its effects by that, so
 * `DisplayOldRank` has to come first. An upgrade sends the star's energy to a special star and
 * then puts the star out.
 */
#include "economy/stars/Star.h"

#include "engine/animation/ParticleSystem.h"
#include "engine/graphics/Image.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/Effect.h"
#include "ui/framework/TrailTarget.h"

using Tamsel::Callback;

namespace {

/// The pitch rises evenly from what no star would have to that of the third.
constexpr float kLowestPitch = 0.7f;
constexpr float kHighestPitch = 1.5f;
/// From sending its energy until a star vanishes, in seconds.
constexpr float kVanishDelay = 0.4f;

}  // namespace

ULVARO_REGISTER(Star);

void Star::Describe(Engine::TypeBuilder<Star>& type) {
    type.Field("empty", &Star::empty)
        .Field("star", &Star::star)
        .Field("rank", &Star::rank)
        .Field("energyTransform", &Star::energyTransform);
}

// From `Superb` up the frames are hidden; below it they stay, behind lit stars too.
void Star::DisplayRank(Rank shown) {
    Light(ShouldShow(shown), shown < Rank::Superb);
}

void Star::Light(bool isLit, bool hasFrame) const {
    star->SetActive(isLit);
    if (empty) {
        empty->SetEnabled(hasFrame);
    }
}

ULVARO_REGISTER(AnimatedStar);

void AnimatedStar::Describe(Engine::TypeBuilder<AnimatedStar>& type) {
    type.Base<Star>()
        .Field("pastStar", &AnimatedStar::pastStar)
        .Field("showEffect", &AnimatedStar::showEffect)
        .Field("newShowEffect", &AnimatedStar::newShowEffect)
        .Field("upgradeEffect", &AnimatedStar::upgradeEffect)
        .Field("showSound", &AnimatedStar::showSound);
}

// An old rank of two marks the first and second stars but not the third. The flag is kept even
// without a `pastStar`, since `ShowStar` reads it.
void AnimatedStar::DisplayOldRank(Rank oldRank) {
    showingOldRank = oldRank >= GetRank();
    if (pastStar) {
        pastStar->SetEnabled(showingOldRank);
    }
}

Callback AnimatedStar::ShowStar() {
    star->SetActive(true);
    // The three plain stars sound at about 0.97, 1.23 and 1.5. A special star keeps the pitch its
    // sound already has.
    if (GetRank() <= Rank::Three) {
        showSound.pitch =
            Engine::Lerp(kLowestPitch, kHighestPitch, static_cast<float>(GetRank()) / static_cast<float>(Rank::Three));
    }
    showSound.Play();
    showListeners.Trigger(&AnimatedShowListener::OnAnimatedShow, *this);
    const std::array effects{showEffect, newShowEffect};
    // A star won before plays `showEffect` alone; a new one plays `newShowEffect` as well.
    return Tamsel::Effect::PlaySet(std::span(effects).first(showingOldRank ? 1 : 2));
}

// The callback completes when the star's effects have ended, not when the delay has.
Callback AnimatedStar::ShowStarAfter(float time) {
    Callback done;
    RunAfter(time, [this, done] { ShowStar().Then(done.Caller()); });
    return done;
}

Callback AnimatedStar::Upgrade(const Star& specialStar) {
    const Engine::Node& trail = upgradeEffect->GetNode();
    trail.Find<Tamsel::TrailTarget>()->SetTarget(specialStar.GetNode());
    trail.FindBelow<Engine::ParticleSystem>()->colorOverLife = specialStar.EnergyTransform();
    // The vanishing runs beside the effect, and the returned callback follows the effect alone.
    // The mark of an old rank goes out with the star.
    RunAfter(kVanishDelay, [this] {
        Light(false, false);
        DisplayOldRank(Rank::None);
    });
    return upgradeEffect->Show();
}

void AnimatedStar::ResetStar() {
    // Routines stop before the star is put back, so that a delayed show or vanishing cannot change
    // it afterwards.
    StopAllRoutines();
    Star::ResetStar();
    DisplayOldRank(Rank::None);
}
