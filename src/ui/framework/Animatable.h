#pragma once

#include "engine/animation/Clip.h"
#include "engine/content/Asset.h"
#include "ui/framework/Call.h"
#include "ui/framework/Callback.h"

namespace Engine {
class ClipPlayer;
}

namespace Tamsel {

/// Plays one clip at a time on its own node, forward or reversed, with the `NoiseEffect` and the `Call`s beside it.
///
/// A play's callback fires after the clip's length whatever the speed, even if another play has taken over, and never
/// for a looping one or once the node has been deactivated. Its children fire at the times of the clip's events.
class Animatable : public TamselComponent {
public:
    using ClipRef = Engine::Ref<Engine::Clip>;

    static void Describe(Engine::TypeBuilder<Animatable>& type);
    /// The node's animatable, which is added if there is none.
    static Animatable& On(Engine::Node& node);

    ClipRef GetClip() const { return animationClip; }
    void SetClip(ClipRef clip) { animationClip = clip; }
    float Delay() const { return delay; }
    void SetSpeed(float newSpeed) { speed = newSpeed; }
    /// The direction of the next play.
    bool IsReverse() const { return reverse; }
    void SetReverse(bool reversed) { reverse = reversed; }

    bool CanPlay() const;

    /// A clip that is given becomes the animatable's own. Without a clip, or when it cannot play, the answer is
    /// `Callback::Instant`.
    Callback Play() { return Play(animationClip, delay); }
    Callback Play(ClipRef clip) { return Play(clip, delay); }
    Callback Play(ClipRef clip, float seconds);
    Callback PlayForward() { return PlayForward(animationClip); }
    Callback PlayForward(ClipRef clip);
    Callback PlayReverse() { return PlayReverse(animationClip); }
    Callback PlayReverse(ClipRef clip);

    /// Poses the node where a play in this direction would begin.
    void PrepareFor(ClipRef clip, bool reversed);
    void SetFirstFrame() { SetFirstFrame(animationClip); }
    void SetFirstFrame(ClipRef clip);
    void SetLastFrame() { SetLastFrame(animationClip); }
    void SetLastFrame(ClipRef clip);
    /// Poses the node at the clip's present time, without playing.
    void Preview() { Preview(animationClip); }
    void Preview(ClipRef clip);
    void Clear() { Clear(animationClip); }
    void Clear(ClipRef clip) { SetFirstFrame(clip); }
    /// Stops, and goes back to the first frame.
    void Stop();
    /// Stops, and keeps the pose.
    void Pause();
    /// Poses the node again as the player's clip last left it.
    void Refresh();

    bool IsAtFirstFrame();
    bool IsAtLastFrame();

private:
    void WhenEnabled() override;

    Engine::ClipPlayer& Player();
    void PoseAt(ClipRef clip, float time);
    void Begin(const Callback& done);
    void ScheduleEvents(ClipRef clip, const Callback& done);
    void Finish(ClipRef clip, const Callback& done);
    void FireCalls(CallType when, ClipRef clip);

    ClipRef animationClip;
    float delay = 0;
    /// Each play sets its sign.
    float speed = 1;
    Engine::WrapMode repeat = Engine::WrapMode::Default;
    /// Plays whenever the component is enabled.
    bool playAtStart = false;
    /// A play activates the node, and deactivates it at its end.
    bool enableOnPlay = false;
    bool reverse = false;

    Engine::Ref<Engine::ClipPlayer> animation;
    ClipRef posedClip;
    bool activateForPlay = false;
};

/// An asset that only marks a place for a scripted animation.
class AnimateScript : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<AnimateScript>& type);
};

}  // namespace Tamsel
