#pragma once

#include "engine/base/Signal.h"
#include "engine/math/Color.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace Engine {

/// Makes its node tappable wherever the graphics at and below it are hit targets. One that is not interactable looks
/// dimmed and swallows taps; one that is disabled looks as ever and lets them rise to the nodes above.
class Button : public Component, public PressHandler {
public:
    static void Describe(TypeBuilder<Button>& type);

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool canInteract);
    /// Active, enabled and interactable.
    bool CanClick() const { return interactable && IsActiveAndEnabled(); }

    /// Runs `clicked` and then `onClick`, if the button can be clicked. A listener added meanwhile waits for the next.
    void Click();

    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerClick(const PointerEvent& event) override;

    ActionList onClick;
    Signal<> clicked;

protected:
    void WhenEnabled() override { ShowTint(0); }
    void WhenDisabled() override { SetPressed(false); }

private:
    void SetPressed(bool pressed);
    void ShowTint(float seconds);

    bool interactable = true;
    /// These tint the graphic beside the button.
    Color pressedColor;
    Color disabledColor{0.55f, 0.55f, 0.6f, 1};
    /// The node's scale while it is pressed. Any other value than 1 needs a node that rests at scale 1.
    float pressedScale = 1;

    bool isPressed = false;
};

}  // namespace Engine
