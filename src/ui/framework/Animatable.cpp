/*
 * Poses the node's player at the end where the play begins, gives it speed and wrap mode, and lets
 * timers mark events and the finish. The `Play` variants keep clip and direction in fields, which
 * `Begin` reads once the delay is over, so a change made in between still counts. Posing means
 * writing a time into the clip's state and sampling it.
 */
#include "ui/framework/Animatable.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/audio/NoiseEffect.h"

namespace Tamsel {

using Engine::ClipPlayer;
using Engine::WrapMode;

ULVARO_REGISTER(Animatable);
ULVARO_REGISTER(AnimateScript);

// `Overload<>` picks the forms without parameters, as `Play` and its two variants are overloaded;
// `Stop` has one form and is named directly.
void Animatable::Describe(Engine::TypeBuilder<Animatable>& type) {
    type.Base<TamselComponent>()
        .Field("animationClip", &Animatable::animationClip)
        .Field("delay", &Animatable::delay)
        .Field("speed", &Animatable::speed)
        .Field("repeat", &Animatable::repeat)
        .Field("playAtStart", &Animatable::playAtStart)
        .Field("enableOnPlay", &Animatable::enableOnPlay)
        .Field("reverse", &Animatable::reverse)
        .Method("Play", Engine::Overload<>(&Animatable::Play))
        .Method("PlayForward", Engine::Overload<>(&Animatable::PlayForward))
        .Method("PlayReverse", Engine::Overload<>(&Animatable::PlayReverse))
        .Method("Stop", &Animatable::Stop);
}

void AnimateScript::Describe(Engine::TypeBuilder<AnimateScript>& type) {
    type.Base<Asset>();
}

Animatable& Animatable::On(Engine::Node& node) {
    const Engine::Ref<Animatable> found = node.Find<Animatable>();
    return found ? *found : node.Add<Animatable>();
}

bool Animatable::CanPlay() const {
    return enableOnPlay || GetNode().IsActiveInScene();
}

Callback Animatable::Play(ClipRef clip, float seconds) {
    if (!CanPlay() || !clip) {
        return Callback::Instant;
    }
    // Stays set while an earlier play that set it is unfinished. `Finish` then deactivates the
    // node, even one that was active before the play.
    activateForPlay = activateForPlay || enableOnPlay;
    GetNode().SetActive(true);
    animationClip = clip;

    Callback done;
    if (seconds != 0) {
        RunAfter(seconds, [this, done] { Begin(done); });
    } else {
        Begin(done);
    }
    return done;
}

Callback Animatable::PlayForward(ClipRef clip) {
    animationClip = clip;
    reverse = false;
    return Play();
}

Callback Animatable::PlayReverse(ClipRef clip) {
    animationClip = clip;
    reverse = true;
    return Play();
}

void Animatable::PrepareFor(ClipRef clip, bool reversed) {
    // Taking the absolute value first keeps repeated calls from flipping the sign: a speed of -2
    // becomes 2 forward and stays -2 reversed. With a negative speed the clip runs down from its
    // length, hence the last frame below.
    speed = reversed ? -std::abs(speed) : std::abs(speed);
    Pause();
    reversed ? SetLastFrame(clip) : SetFirstFrame(clip);
}

void Animatable::SetFirstFrame(ClipRef clip) {
    PoseAt(clip, 0);
}

void Animatable::SetLastFrame(ClipRef clip) {
    PoseAt(clip, clip ? clip->Length() : 0);
}

void Animatable::Preview(ClipRef clip) {
    if (clip) {
        Player().Sample(Player().StateOf(*clip));
    }
}

void Animatable::Stop() {
    Pause();
    Clear();
}

void Animatable::Pause() {
    // Looks at the field and not at `Player()`, which would add a player just to stop it.
    if (animation) {
        animation->Stop();
    }
}

void Animatable::Refresh() {
    Preview(posedClip);
}

bool Animatable::IsAtFirstFrame() {
    return animationClip && Player().StateOf(*animationClip).time <= 0;
}

bool Animatable::IsAtLastFrame() {
    return animationClip && Player().StateOf(*animationClip).time >= animationClip->Length();
}

void Animatable::WhenEnabled() {
    // The pose comes back first, since a delayed play does not pose the node until `Begin`.
    Refresh();
    if (playAtStart) {
        Play();
    }
}

ClipPlayer& Animatable::Player() {
    if (!animation) {
        animation = GetNode().Find<ClipPlayer>();
    }
    if (!animation) {
        animation = GetNode().Add<ClipPlayer>();
    }
    return *animation;
}

void Animatable::PoseAt(ClipRef clip, float time) {
    if (clip) {
        posedClip = clip;
        // The time has to be in the state before `Preview`, which samples at whatever time it
        // finds there.
        Player().StateOf(*clip).time = time;
        Preview(clip);
    }
}

void Animatable::Begin(const Callback& done) {
    const ClipRef clip = animationClip;
    PrepareFor(clip, reverse);
    ClipPlayer::State& state = Player().StateOf(*clip);
    state.wrap = repeat;
    state.speed = speed;
    Player().Play(state);

    if (const auto sound = GetNode().Find<Brumo::NoiseEffect>()) {
        sound->Play();
    }
    ScheduleEvents(clip, done);
    if (repeat != WrapMode::Loop && repeat != WrapMode::PingPong) {
        RunAfter(clip->Length(), [this, clip, done] { Finish(clip, done); });
    }
    FireCalls(CallType::Start, clip);
}

void Animatable::ScheduleEvents(ClipRef clip, const Callback& done) {
    if (clip->Events().empty()) {
        return;
    }
    // The caller has yet to attach its children.
    RunAfter(0, [this, clip, done] {
        // Children are numbered from 0 in the order of the clip's events: with events at 0.5 and
        // 1.2, child 1 fires at 1.2, in a reversed play too.
        int index = 0;
        for (const auto& event : clip->Events()) {
            RunAfter(event.time, [done, index = index++] { done.CallEvent(index); });
        }
    });
}

void Animatable::Finish(ClipRef clip, const Callback& done) {
    // The flag is cleared and the node deactivated before the callback, so that a listener can
    // start another play with `enableOnPlay` without having its node switched off here.
    if (std::exchange(activateForPlay, false)) {
        GetNode().SetActive(false);
    }
    FireCalls(CallType::Finish, clip);
    done.Call();
}

void Animatable::FireCalls(CallType when, ClipRef clip) {
    for (const Engine::Ref<Call>& call : GetNode().FindAll<Call>()) {
        if (call && call->GetCallType() == when) {
            call->CallOut(clip);
        }
    }
}

}  // namespace Tamsel
