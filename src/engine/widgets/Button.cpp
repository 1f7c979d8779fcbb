/*
 * Turns pointer events into clicks and keeps the look of the button in step with two flags,
 * interactable and isPressed. Press and release change only the look; a click goes through Click,
 * which is also open to reflection.
 */
#include "engine/widgets/Button.h"

#include "engine/base/Log.h"
#include "engine/graphics/Graphic.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Engine {
namespace {

constexpr float kTintSeconds = 0.08f;

}  // namespace

ULVARO_REGISTER(Button);

void Button::Describe(TypeBuilder<Button>& type) {
    type.Property("interactable", &Button::IsInteractable, &Button::SetInteractable)
        .Field("onClick", &Button::onClick)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Field("pressedScale", &Button::pressedScale)
        .Method("Click", &Button::Click)
        .Method("SetInteractable", &Button::SetInteractable);
}

void Button::SetInteractable(bool canInteract) {
    // The new value is stored before ShowTint reads it. An inactive node needs no fade, since
    // WhenEnabled sets the tint at once.
    if (std::exchange(interactable, canInteract) != canInteract && GetNode().IsActiveInScene()) {
        ShowTint(kTintSeconds);
    }
}

void Button::Click() {
    if (!CanClick()) {
        return;
    }
    const ActionList actions = onClick;  // A listener may change them.
    Guarded([&] { clicked.Trigger(); });
    Invoke(actions);
}

void Button::OnPointerDown(const PointerEvent& /*event*/) {
    SetPressed(interactable);
}

void Button::OnPointerUp(const PointerEvent& /*event*/) {
    SetPressed(false);
}

void Button::OnPointerClick(const PointerEvent& /*event*/) {
    Click();
}

void Button::SetPressed(bool pressed) {
    // Stops repeats, so disabling a button that is not pressed leaves tint and scale alone.
    if (std::exchange(isPressed, pressed) == pressed) {
        return;
    }
    ShowTint(kTintSeconds);
    if (pressedScale != 1) {
        GetNode().SetLocalScale(Vec3::All(pressed ? pressedScale : 1));
    }
}

void Button::ShowTint(float seconds) {
    if (const Ref<Graphic> graphic = GetNode().Find<Graphic>()) {
        // The disabled colour wins over the pressed one, as when a button stops being interactable
        // in mid-press.
        graphic->FadeColor(!interactable ? disabledColor : (isPressed ? pressedColor : kWhite), seconds);
    }
}

}  // namespace Engine
