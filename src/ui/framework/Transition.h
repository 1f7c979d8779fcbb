#pragma once

#include <memory>

#include "engine/content/Asset.h"
#include "engine/scene/Component.h"

namespace Engine {
class Clip;
}

namespace Tamsel {

class Page;

/// The root of a transition's template, with the two nodes that carry the pages while its clip moves them.
class TransitionTemplate : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TransitionTemplate>& type);

    Engine::Ref<Engine::Node> currentPanelHost;
    Engine::Ref<Engine::Node> targetPanelHost;
};

/// How one page gives way to another. Every switch plays a copy of the asset: the pages are lifted into a copy of the
/// template for the length of the clip, and put back afterwards. Reversed, the clip runs backwards with the pages in
/// each other's hosts, so one asset serves both directions. Without a clip or a template it is a cut.
class Transition : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Transition>& type);

    /// A copy that has not been played.
    std::unique_ptr<Transition> Clone() const;

    void SetReverse(bool reverse) { reverseMultiplier = reverse ? -1 : 1; }
    void ToggleReverse(bool reverse) { SetReverse(IsReversed() != reverse); }
    bool IsReversed() const { return reverseMultiplier < 0; }
    /// The clip's, whatever the speed.
    float Length() const;

    /// Either page may be absent. Does nothing while playing.
    void Play(Engine::Ref<Page> fromPage, Engine::Ref<Page> toPage);
    /// Puts the pages back into their book.
    void ReturnPages();
    /// Returns the pages, deactivates the one that was left, and tells the other that it is shown.
    void CleanTransition();

    /// The page being shown.
    Engine::Ref<Page> CurrentPage() const { return IsReversed() ? savedFromPage : savedToPage; }
    /// The page being left.
    Engine::Ref<Page> TargetPage() const { return IsReversed() ? savedToPage : savedFromPage; }

private:
    void LiftPages();
    void PlayAnimation(Engine::Node& transitionObject) const;

    Engine::Ref<Engine::Clip> animation;
    float transitionSpeed = 1;
    Engine::Ref<TransitionTemplate> transitionTemplate;

    /// The pages in the current and in the target host.
    Engine::Ref<Page> savedFromPage;
    Engine::Ref<Page> savedToPage;
    Engine::Ref<Engine::Node> savedTransitionObject;
    bool transitionInProgress = false;
    float reverseMultiplier = 1;
};

}  // namespace Tamsel
