/*
 * Runs the switch from one page to another, with an optional clip played on a temporary copy of a
 * template. `Play` records the pages, moves them into the copy's hosts and starts the clip.
 * `CleanTransition` ends the switch: it moves the pages back, destroys the copy and notifies the
 * page now shown. The direction must stay the same between the two calls, because `CurrentPage`
 * and `TargetPage` read it to tell the saved pages apart.
 */
#include "ui/framework/Transition.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Book.h"

namespace Tamsel {

using Engine::Node;
using Engine::Ref;

ULVARO_REGISTER(TransitionTemplate);
ULVARO_REGISTER(Transition);

void TransitionTemplate::Describe(Engine::TypeBuilder<TransitionTemplate>& type) {
    type.Base<Component>()
        .Field("currentPanelHost", &TransitionTemplate::currentPanelHost)
        .Field("targetPanelHost", &TransitionTemplate::targetPanelHost);
}

void Transition::Describe(Engine::TypeBuilder<Transition>& type) {
    type.Base<Asset>()
        .Field("animation", &Transition::animation)
        .Field("transitionSpeed", &Transition::transitionSpeed)
        .Field("transitionTemplate", &Transition::transitionTemplate);
}

// The saved pages, the lifted object and the progress flag are left at their defaults, so a copy
// taken during a switch can be played at once.
std::unique_ptr<Transition> Transition::Clone() const {
    auto copy = std::make_unique<Transition>();
    copy->animation = animation;
    copy->transitionSpeed = transitionSpeed;
    copy->transitionTemplate = transitionTemplate;
    copy->reverseMultiplier = reverseMultiplier;
    return copy;
}

float Transition::Length() const {
    return animation ? animation->Length() : 0;
}

void Transition::Play(Ref<Page> fromPage, Ref<Page> toPage) {
    if (std::exchange(transitionInProgress, true)) {
        return;
    }
    // Reversed, a switch from A to B saves B as the from page and A as the to page. `CurrentPage`
    // swaps them back and still gives B.
    savedFromPage = IsReversed() ? toPage : fromPage;
    savedToPage = IsReversed() ? fromPage : toPage;
    if (animation && transitionTemplate) {
        LiftPages();
        PlayAnimation(*savedTransitionObject);
    }
    // Uses the argument, since the saved fields may be swapped.
    if (toPage) {
        toPage->GetNode().SetActive(true);
    }
}

void Transition::ReturnPages() {
    // Emptying the field first makes a second call do nothing, and a cut, which lifted no pages,
    // ends here too.
    const Ref<Node> hosts = std::exchange(savedTransitionObject, nullptr);
    if (!hosts) {
        return;
    }
    // The pages must leave the hosts before these are destroyed, or they would go with them.
    for (const Ref<Page>& page : {savedFromPage, savedToPage}) {
        if (page) {
            page->GetNode().SetParent(hosts->Parent());
        }
    }
    Engine::DestroyNow(hosts);
}

void Transition::CleanTransition() {
    ReturnPages();
    if (const Ref<Page> left = TargetPage(); left && !left->KeepsEnabled()) {
        left->Deactivate();
    }
    // Cleared before `PageShown`, so that a `Play` made on this object from within that call is
    // not ignored.
    transitionInProgress = false;
    if (const Ref<Page> shown = CurrentPage()) {
        shown->PageShown();
    }
}

void Transition::LiftPages() {
    // At least one page must be present here. Its parent and sibling index are read before either
    // page is moved, while they still describe its place in the book.
    const Node& first = (savedFromPage ? savedFromPage : savedToPage)->GetNode();
    const Ref<TransitionTemplate> hosts = Engine::Instantiate(*transitionTemplate, first.Parent());
    savedTransitionObject = hosts->GetNode();
    // In the page's place, so that what the book draws over its pages stays over them.
    savedTransitionObject->SetSiblingIndex(first.SiblingIndex());
    if (savedFromPage) {
        savedFromPage->GetNode().SetParent(hosts->currentPanelHost);
    }
    if (savedToPage) {
        savedToPage->GetNode().SetParent(hosts->targetPanelHost);
    }
}

void Transition::PlayAnimation(Node& transitionObject) const {
    Animatable& player = Animatable::On(transitionObject);
    player.SetSpeed(transitionSpeed);
    player.SetReverse(IsReversed());
    player.Play(animation);
}

}  // namespace Tamsel
