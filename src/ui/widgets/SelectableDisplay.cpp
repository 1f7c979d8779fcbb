/*
 * Keeps one display selected within a group and plays clips to match. `Select` finds the previous
 * choice by searching the group, moves the `selected` flag, notifies the selectable and then
 * updates both looks. The flag changes at once, while the clips start later through a timer.
 */
#include "ui/widgets/SelectableDisplay.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Timer.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(SelectableDisplay);

void SelectableDisplay::Describe(Engine::TypeBuilder<SelectableDisplay>& type) {
    type.Field("selectClip", &SelectableDisplay::selectClip)
        .Field("deselectClip", &SelectableDisplay::deselectClip)
        .Field("selectionGroup", &SelectableDisplay::selectionGroup)
        .Method("OnTapSelect", &SelectableDisplay::OnTapSelect);
}

Engine::Ref<SelectableDisplay> SelectableDisplay::GetSelected(Engine::Ref<Engine::Node> parent) {
    if (parent) {
        for (const auto& display : parent->FindAllBelow<SelectableDisplay>()) {
            if (display->selected) {
                return display;
            }
        }
    }
    return {};
}

// The selectable must be a component, or the cast throws, and its node must carry a display.
void SelectableDisplay::Select(Selectable& selectable, bool notifySelectables) {
    const auto display = dynamic_cast<Engine::Component&>(selectable).GetNode().Find<SelectableDisplay>();
    if (!display->selected) {
        display->Select(notifySelectables);
    }
}

void SelectableDisplay::Select(bool notifySelectable) {
    // Read before the flags change: when this display is itself the previous one, the next lines
    // clear and set its flag again.
    const bool wasSelected = selected;
    const auto previous = GetSelected(selectionGroup);
    if (previous) {
        previous->selected = false;
    }
    // Both flags are settled before `OnSelect`, so a handler that asks the group for its selection
    // already finds this display. Without a group, no other display is deselected.
    selected = true;
    if (const auto selectable = GetNode().Find<Selectable>(); selectable && notifySelectable && !wasSelected) {
        selectable->OnSelect();
    }
    if (previous) {
        previous->DisplaySelected(false);
    }
    DisplaySelected(true);
    Engine::Log::Info("Display selectable");
}

// Only taps ask `IsSelectable`; calls to `Select` from code go through regardless.
void SelectableDisplay::OnTapSelect() {
    if (const auto selectable = GetNode().Find<Selectable>(); selectable && selectable->IsSelectable()) {
        Select();
    }
}

// Leaves the group without a selection. A second call does nothing.
void SelectableDisplay::Deselect() {
    if (std::exchange(selected, false)) {
        DisplaySelected(false);
    }
}

void SelectableDisplay::DisplaySelected(bool isSelected) {
    isSelected ? OnDisplaySelected() : OnDisplayDeselected();
    if (const auto selectable = GetNode().Find<Selectable>()) {
        selectable->OnDisplaySelect();
    }
}

void SelectableDisplay::OnDisplayDeselected() {
    // With neither clip set, `PlaySoon` receives an empty one and returns.
    PlaySoon(deselectClip ? deselectClip : selectClip, !deselectClip);
}

void SelectableDisplay::OnDisplaySelected() {
    PlaySoon(selectClip, false);
}

void SelectableDisplay::PlaySoon(Engine::Ref<Engine::Clip> clip, bool reversed) {
    if (!clip) {
        return;
    }
    // A frame later, so that a display selected while its screen is being set up is active by then.
    const auto play = [this, clip, reversed] {
        if (const auto animatable = GetNode().Find<Tamsel::Animatable>()) {
            reversed ? animatable->PlayReverse(clip) : animatable->PlayForward(clip);
        }
    };
    Core::Timer::Run(Engine::TiedTo(*this, play), 0);
}
