// The animated switch between two pages.

#include "engine/scene/Node.h"
#include "foundation/audio/NoiseEffect.h"
#include "ui/framework/Book.h"
#include "ui/framework/Transition.h"
#include "ui/framework/TransitionAnimatable.h"

namespace Tamsel {

using Engine::Ref;

// The share of a switch that one page carries. In a symmetric switch the page that is left holds
// both ends; in an asymmetric one it holds only `from`, and the new page holds only `to`. The
// object's identity matters as well: code that has called out to hooks compares `run` with the one
// it started from, to learn whether the switch has since ended or been replaced.
struct Page::Run {
    std::unique_ptr<Transition> transition;
    /// Each half of an asymmetric switch lacks one of these.
    Ref<Page> from;
    Ref<Page> to;
    Engine::RoutineHandle end;
};

void Page::GoTo(Page& newPage, bool reverse) {
    if (GetBook().InTransition() || &newPage == this) {
        return;
    }
    book->BeginSwitch(newPage);
    // Until the real transition takes its place, this cut is what an interruption would finish.
    PrepareRun(nullptr, false, this, newPage);

    const Ref<TransitionAnimatable> animations = GetNode().Find<TransitionAnimatable>();
    const bool playsBefore = animations && animations->HasBefore() && GetNode().IsActiveInScene();
    (playsBefore ? animations->PlayBefore() : Callback::Instant)
        .Then(*this, [this, waiting = std::weak_ptr(run), target = Ref(newPage), reverse] {
            // PrepareRun and CleanRun both let go of the placeholder run, so the weak pointer has
            // expired if the switch was interrupted during the animation before it. The late
            // callback then does nothing.
            if (!waiting.expired()) {
                ExecuteTransition(*target, reverse);
            }
        });
}

Page::Transitions Page::PreTransitions() const {
    return {preAsymmetricTransition, preTransition,    reversePreTransition,   preInTransition,
            reversePreInTransition,  preOutTransition, reversePreOutTransition};
}

Page::Transitions Page::PostTransitions() const {
    return {postAsymmetricTransition, postTransition,    reversePostTransition,   postInTransition,
            reversePostInTransition,  postOutTransition, reversePostOutTransition};
}

void Page::ExecuteTransition(Page& newPage, bool reverse) {
    // The page being entered has the first say, if it uses its own transitions; otherwise the page
    // being left decides.
    const Transitions chosen = newPage.usePreTransition ? newPage.PreTransitions() : PostTransitions();
    if (!chosen.asymmetric) {
        // Two reversals cancel out: a transition that is marked as reversed plays forwards when
        // the request is reversed too.
        PrepareRun(chosen.both, chosen.reverseBoth != reverse, this, newPage);
        StartRun();
        return;
    }
    // Both halves are prepared before either starts, so a listener called by the first can already
    // interrupt the second. StartRun then finds no run on the new page and returns.
    PrepareRun(chosen.out, chosen.reverseOut != reverse, this, nullptr);
    newPage.PrepareRun(chosen.in, chosen.reverseIn != reverse, nullptr, newPage);
    StartRun();
    newPage.StartRun();
}

void Page::PrepareRun(Ref<Transition> transition, bool reverse, Ref<Page> from, Ref<Page> to) {
    // Each run plays its own clone, since the direction is set on it and the configured transition
    // must keep its state. Without one, a plain Transition serves as the cut.
    run = std::make_shared<Run>(Run{transition ? transition->Clone() : std::make_unique<Transition>(), from, to, {}});
    run->transition->SetReverse(reverse);
}

void Page::StartRun() {
    // Any hook or listener below may interrupt the switch.
    const std::shared_ptr<Run> started = run;
    if (!started) {
        return;
    }
    started->transition->Play(started->from, started->to);
    if (run != started) {
        return;
    }
    // With a length of 2 and a `clip.y` of 0.5 the end comes after 1 second. The wait is set up
    // before the listeners are called, so that CleanRun can stop it if one of them interrupts.
    started->end = RunAfter(started->transition->Length() * clip.y, [this] { FinishRun(); });

    if (const Ref<Page> to = started->to) {
        if (const auto animations = to->GetNode().Find<TransitionAnimatable>()) {
            animations->PrepareAnimations();
        }
        if (const auto sound = to->GetNode().Find<Brumo::NoiseEffect>()) {
            sound->Play();
        }
    }
    // From here on the pages are read from `started`, because a listener may already have emptied
    // `run`. The remaining start listeners are still called in that case.
    if (started->from) {
        TriggerPageEndStartListeners();
    }
    if (started->to) {
        started->to->TriggerPageBeginStartListeners();
    }
    if (started->from) {
        Engine::Invoke(onPageChanged);
    }

    // FinishRun reads `run`, so it may be called only while this run is still the current one.
    if (run == started && !GetNode().IsActiveInScene()) {
        FinishRun();  // A book that is off screen has no routines to wait with.
    }
}

void Page::CleanRun() {
    // The run is taken out first. If a step below disables the page, InterruptSwitch finds nothing
    // to end and returns.
    const std::shared_ptr<Run> ended = std::exchange(run, nullptr);
    ended->end.Stop();
    ended->transition->ReturnPages();
    book->SettleSwitch();
    ended->transition->CleanTransition();
}

// Works only from values saved before the run was cleaned. In an asymmetric switch each half calls
// it: the page that was left brings the callback and no shown page, the new page the reverse.
void Page::AnnounceEnd(bool wasLeft, Ref<Page> shown, const std::optional<Callback>& awaited) {
    if (awaited) {
        awaited->Call();
    }
    if (wasLeft) {
        TriggerPageEndFinishListeners();
    }
    if (shown) {
        shown->TriggerPageBeginFinishListeners();
    }
    if (const auto animations = shown ? shown->GetNode().Find<TransitionAnimatable>() : nullptr) {
        animations->PlayAfter();
    }
    // A listener above may have begun another switch, in which case the book hears of the end only
    // after that one.
    if (book && !book->InTransition()) {
        book->OnSwitchEnded();
    }
}

void Page::FinishRun() {
    const bool wasLeft = run->from == this;
    const Ref<Page> shown = run->to;
    // The callback is moved out before anything is called, so it runs once, and one stored for a
    // later switch is not mistaken for it.
    const std::optional<Callback> awaited = wasLeft ? std::exchange(callback, std::nullopt) : std::nullopt;
    CleanRun();
    AnnounceEnd(wasLeft, shown, awaited);
}

void Page::InterruptSwitch() {
    const std::shared_ptr<Run> interrupted = run;
    if (!interrupted) {
        return;
    }
    const bool wasLeft = run->from == this;
    const std::optional<Callback> awaited = wasLeft ? std::exchange(callback, std::nullopt) : std::nullopt;
    // Everything is captured by value, because `run` will have been cleaned by the time this is
    // called.
    Callback::After(0).Then(*this, [this, wasLeft, shown = run->to, awaited] { AnnounceEnd(wasLeft, shown, awaited); });

    interrupted->transition->Play(interrupted->from, interrupted->to);  // In case it had not begun.
    // Playing the transition can lead back into this page and end the run there; cleaning it twice
    // would dereference an empty pointer.
    if (run == interrupted) {
        CleanRun();
    }
}

}  // namespace Tamsel
