#pragma once

#include "engine/base/Listeners.h"
#include "foundation/core/Manager.h"

namespace Engine {
class Rect;
}
namespace Tamsel {
class Animatable;
}
class Onboard;

/// Knows which of the onboardings below it are done, lets one show at a time, and passes their highlights on to whoever
/// draws them.
class OnboardingManager : public Manager<OnboardingManager> {
public:
    class HighlightListener {
    public:
        virtual ~HighlightListener() = default;
        /// `highlighter` is a template, and may be empty.
        virtual void OnHighlight(Engine::Rect& target, Engine::Ref<Tamsel::Animatable> highlighter) = 0;
        virtual void OnUnHighlight(Engine::Rect& target) = 0;
    };

    static void Describe(Engine::TypeBuilder<OnboardingManager>& type);

    /// Onboardings form one chain, so completing one completes all with a lower id.
    bool IsAlreadyOnboarded(int onboardId) const;
    void CompleteOnboarding(int onboardId);
    /// As above for an onboarding of the chain; one apart from it is completed alone, and completes nothing else.
    bool IsAlreadyOnboarded(const Onboard& onboard) const;
    void CompleteOnboarding(const Onboard& onboard);

    bool IsShowingOnboard() const { return static_cast<bool>(showingOnboard); }
    Engine::Ref<Onboard> ShowingOnboard() const { return showingOnboard; }
    void SetShowingOnboard(Engine::Ref<Onboard> onboard) { showingOnboard = onboard; }
    void ClearShowingOnboard() { showingOnboard = nullptr; }

    void AddHighlightListener(Engine::Ref<HighlightListener> listener) { highlightListeners.Add(listener); }
    void RemoveHighlightListener(Engine::Ref<HighlightListener> listener) { highlightListeners.Remove(listener); }
    void TriggerHighlightListeners(Engine::Rect& target, Engine::Ref<Tamsel::Animatable> highlighter) const;
    void TriggerUnHighlightListeners(Engine::Rect& target) const;

private:
    Engine::Listeners<HighlightListener> highlightListeners;
    Engine::Ref<Onboard> showingOnboard;
};
