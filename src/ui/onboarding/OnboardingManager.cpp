/*
 * Stores no progress itself: questions and completions go to the provided `OnboardingProgress`, by
 * comparing ids for the chain and by single id for onboardings apart from it. Highlight events are
 * passed on to the registered listeners.
 */
#include "ui/onboarding/OnboardingManager.h"

#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "ui/onboarding/Onboard.h"
#include "ui/onboarding/OnboardingServices.h"

namespace {

// Looked up anew for each call. A missing provider throws here, since without it no onboarding
// could tell whether it is done.
OnboardingProgress& Progress() {
    auto* progress = Engine::Provided<OnboardingProgress>();
    if (progress == nullptr) {
        throw std::logic_error("Nothing keeps the progress of onboardings");
    }
    return *progress;
}

}  // namespace

ULVARO_REGISTER(OnboardingManager);

void OnboardingManager::Describe(Engine::TypeBuilder<OnboardingManager>& type) {
    type.Base<ManagerBase>();
}

bool OnboardingManager::IsAlreadyOnboarded(int onboardId) const {
    // With 3 saved, ids 1 to 3 are done and 4 is not. With 0 saved, id 0 counts as done, which
    // lets `IsNextInChain` accept id 1 as the first.
    return Progress().CompletedOnboards() >= onboardId;
}

void OnboardingManager::CompleteOnboarding(int onboardId) {
    Progress().SetCompletedOnboards(onboardId);
}

bool OnboardingManager::IsAlreadyOnboarded(const Onboard& onboard) const {
    // The two kinds do not share their ids: one apart with id 2 is not done just because the chain
    // has reached 5.
    return onboard.IsInChain() ? IsAlreadyOnboarded(onboard.OnboardId())
                               : Progress().IsCompletedApart(onboard.OnboardId());
}

void OnboardingManager::CompleteOnboarding(const Onboard& onboard) {
    if (onboard.IsInChain()) {
        CompleteOnboarding(onboard.OnboardId());
    } else {
        Progress().CompleteApart(onboard.OnboardId());
    }
}

void OnboardingManager::TriggerHighlightListeners(Engine::Rect& target,
                                                  Engine::Ref<Tamsel::Animatable> highlighter) const {
    highlightListeners.Trigger(&HighlightListener::OnHighlight, target, highlighter);
}

void OnboardingManager::TriggerUnHighlightListeners(Engine::Rect& target) const {
    highlightListeners.Trigger(&HighlightListener::OnUnHighlight, target);
}
