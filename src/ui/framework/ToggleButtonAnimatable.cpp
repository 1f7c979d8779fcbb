/*
 * Keeps a tab's look in step with its book's page. Toggle is reached in two ways, by a tap or by
 * the page's begin listener when something else switches the book, and it activates this tab and
 * deactivates the rest of its group. `active` guards against repeats on both routes. Silent page
 * changes reach no listener, so WhenEnabled and WhenStarted read the page's state instead.
 */
#include "ui/framework/ToggleButtonAnimatable.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/Button.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Book.h"

namespace Tamsel {

ULVARO_REGISTER(ToggleButtonAnimatable);

void ToggleButtonAnimatable::Describe(Engine::TypeBuilder<ToggleButtonAnimatable>& type) {
    type.Base<Component>()
        .Field("activateAnimation", &ToggleButtonAnimatable::activateAnimation)
        .Field("deactivateAnimation", &ToggleButtonAnimatable::deactivateAnimation)
        .Field("sound", &ToggleButtonAnimatable::sound)
        .Field("toggleSetParent", &ToggleButtonAnimatable::toggleSetParent)
        .Field("page", &ToggleButtonAnimatable::page);
}

void ToggleButtonAnimatable::TriggerToggleButtonListeners(bool isChanged) {
    toggleButtonListeners.Trigger(&ToggleButtonListener::OnToggleButton, isChanged);
}

void ToggleButtonAnimatable::PlayButtonAnimation() {
    if (!page->IsBookInTransition()) {
        // A tap on the tab that is showing is heard too, since its listeners may act on it.
        if (active) {
            sound.Play();
        }
        Toggle();
    }
}

void ToggleButtonAnimatable::Deactivate() {
    // A tab that is inactive already plays nothing, which lets Toggle call this on the whole
    // group.
    if (std::exchange(active, false)) {
        Animatable& player = Animatable::On(GetNode());
        deactivateAnimation ? player.PlayForward(deactivateAnimation) : player.PlayReverse(activateAnimation);
    }
}

void ToggleButtonAnimatable::WhenCreated() {
    GetNode().Find<Engine::Button>()->clicked.Add(*this, [this] { PlayButtonAnimation(); });
    // Only arrivals at the page are listened for; leaving it shows through another tab's Toggle.
    page->AddPageBeginListener(this);
}

void ToggleButtonAnimatable::WhenEnabled() {
    // The book may have changed its page silently while the tab was away.
    if (hasStarted) {
        active = page->IsShowing();
        Animatable& player = Animatable::On(GetNode());
        player.Pause();
        // Jumps straight to the end pose without animating. On the first enabling this is left to
        // WhenStarted.
        active ? player.SetLastFrame(activateAnimation) : player.SetFirstFrame(activateAnimation);
    }
}

void ToggleButtonAnimatable::WhenStarted() {
    hasStarted = true;
    if (page->IsShowing()) {
        active = true;
        Animatable& player = Animatable::On(GetNode());
        // Either way the motion ends in the active look: the closing clip run backwards, or the
        // opening one forwards.
        deactivateAnimation ? player.PlayReverse(deactivateAnimation) : player.PlayForward(activateAnimation);
    }
}

void ToggleButtonAnimatable::Toggle() {
    // The flag is set before the book is asked to switch. If that switch calls OnPageBeginStart on
    // this tab, the nested call stops here and does not ask again.
    if (std::exchange(active, true)) {
        TriggerToggleButtonListeners(false);
        return;
    }
    Animatable::On(GetNode()).PlayForward(activateAnimation);
    sound.Play();
    // If the tab was activated by a switch already under way, the book is not asked again and the
    // toggle listeners are not told.
    if (!page->IsBookInTransition()) {
        page->GetBook().GoToPage(*page);
        TriggerToggleButtonListeners(true);
    }
    const Engine::Ref<Engine::Node> group = toggleSetParent ? toggleSetParent : GetNode().Parent();
    for (const auto& tab : group->FindAllBelow<ToggleButtonAnimatable>()) {
        if (tab != this) {
            tab->Deactivate();
        }
    }
}

}  // namespace Tamsel
