/*
 * Tells a hold from a click with a timer started on press and stopped on release. With a
 * `holdTime` of 0.5, letting go after 0.3 seconds leaves a normal click, while at 0.7 `onHold` has
 * already run and the click is dropped.
 */
#include "ui/framework/HoldButton.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/Input.h"

namespace Tamsel {

ULVARO_REGISTER(HoldButton);

void HoldButton::Describe(Engine::TypeBuilder<HoldButton>& type) {
    type.Base<Button>().Field("holdTime", &HoldButton::holdTime).Field("onHold", &HoldButton::onHold);
}

void HoldButton::OnPointerDown(const Engine::PointerEvent& event) {
    Button::OnPointerDown(event);
    throwOutNextClick = false;  // The last hold may have been released off the button, without a click.
    holdingRoutine.Stop();
    holdingRoutine = RunAfter(holdTime, [this] {
        throwOutNextClick = true;
        Engine::Invoke(onHold);
    });
}

void HoldButton::OnPointerUp(const Engine::PointerEvent& event) {
    Button::OnPointerUp(event);
    holdingRoutine.Stop();
}

void HoldButton::OnPointerClick(const Engine::PointerEvent& event) {
    // Reading the flag also clears it, so one hold drops at most one click.
    if (!std::exchange(throwOutNextClick, false)) {
        Button::OnPointerClick(event);
    } else {
        Engine::Input::Main().DeclineClick();
    }
}

}  // namespace Tamsel
