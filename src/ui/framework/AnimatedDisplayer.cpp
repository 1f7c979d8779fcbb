/*
 * Shows and hides the node, with a clip when the parent is active in the scene and by a plain pose
 * when it is not. Under an active parent, requests made during a transition are ignored. `showing`
 * turns true as a show begins but false after a hide has played, so that the node stays active for
 * its clip.
 */
#include "ui/framework/AnimatedDisplayer.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Tamsel {

ULVARO_REGISTER(AnimatedDisplayer);

void AnimatedDisplayer::Describe(Engine::TypeBuilder<AnimatedDisplayer>& type) {
    type.Base<TamselComponent>()
        .Field("showing", &AnimatedDisplayer::showing)
        .Field("disableOnHide", &AnimatedDisplayer::disableOnHide)
        .Field("reversible", &AnimatedDisplayer::reversible)
        .Field("showAnimation", &AnimatedDisplayer::showAnimation)
        .Field("hideAnimation", &AnimatedDisplayer::hideAnimation)
        .Method("Show", &AnimatedDisplayer::Show)
        .Method("Hide", &AnimatedDisplayer::Hide);
}

Callback AnimatedDisplayer::Show() {
    if (IsParentActive()) {
        return transitioning ? Callback::Instant : DisplayAnimated();
    }
    SetDisplay();
    return Callback::Instant;
}

Callback AnimatedDisplayer::Hide() {
    if (IsParentActive()) {
        return transitioning ? Callback::Instant : HideAnimated();
    }
    SetHide();
    return Callback::Instant;
}

Callback AnimatedDisplayer::DisplayAnimated() {
    if (showing) {
        return Callback::Instant;
    }
    SetShowing(true);
    Player().SetFirstFrame(showAnimation);  // The play may be delayed.
    return SettleAfter(Player().PlayForward(showAnimation), true);
}

Callback AnimatedDisplayer::HideAnimated() {
    if (!showing) {
        return Callback::Instant;
    }
    return SettleAfter(reversible ? Player().PlayReverse(showAnimation) : Player().PlayForward(hideAnimation), false);
}

void AnimatedDisplayer::SetDisplay() {
    if (!showing) {
        SetShowing(true);
        Pose(true);
    }
}

void AnimatedDisplayer::SetHide() {
    if (showing) {
        Pose(false);
        SetShowing(false);
    }
}

void AnimatedDisplayer::WhenEnabled() {
    // A play's callback does not come once the node is deactivated, so a transition cut off that
    // way would leave this set and block later ones.
    transitioning = false;
    Pose(showing);
    SetShowing(showing);
}

// Asks the parent and not the node, which `disableOnHide` keeps inactive while hidden; `Show`
// would then skip its animation.
bool AnimatedDisplayer::IsParentActive() const {
    const Engine::Ref<Engine::Node> parent = GetNode().Parent();
    return !parent || parent->IsActiveInScene();
}

void AnimatedDisplayer::SetShowing(bool shown) {
    showing = shown;
    if (disableOnHide) {
        GetNode().SetActive(shown);
    }
}

void AnimatedDisplayer::Pose(bool shown) {
    Player().Pause();
    // Hidden is the start of the show clip when reversible, otherwise the end of the hide clip.
    if (!shown && reversible) {
        Player().SetFirstFrame(showAnimation);
    } else {
        Player().SetLastFrame(shown ? showAnimation : hideAnimation);
    }
}

Callback AnimatedDisplayer::SettleAfter(const Callback& played, bool shown) {
    // Nothing was played, for instance for want of a clip, so the state settles at once.
    if (played == Callback::Instant) {
        SetShowing(shown);
        return played;
    }
    transitioning = true;
    Callback done;
    played.Then(*this, [this, shown, done] {
        // Cleared before `done` is called, so that a listener can ask for the opposite transition.
        transitioning = false;
        if (!shown) {
            SetShowing(false);
        }
        done.Call();
    });
    return done;
}

}  // namespace Tamsel
