#pragma once

#include <string_view>

#include "engine/base/Signal.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Input.h"

namespace Engine {

class Label;

/// One line of text that the player types at its end. A tap gives it the focus; Enter or a tap elsewhere takes it away.
class InputField : public Component, public PressHandler {
public:
    static void Describe(TypeBuilder<InputField>& type);

    const std::string& GetText() const { return text; }
    /// Drops control characters and what exceeds the limit. Listeners hear of a real change only.
    void SetText(std::string_view newText);

    bool IsFocused() const { return Input::Main().Focus() == this; }
    void Select() { Input::Main().SetFocus(this); }
    void Deselect();

    void OnPointerDown(const PointerEvent& /*event*/) override { Select(); }
    void OnText(std::string_view entered) { SetText(text + std::string(entered)); }
    void OnKey(Key key);

    /// Runs before `valueChanged`.
    ActionList onValueChanged;
    Signal<const std::string&> valueChanged;
    Signal<const std::string&> submitted;

private:
    void WhenEnabled() override { ShowText(); }
    void WhenDisabled() override { Deselect(); }
    void EachLateFrame() override;

    void ShowText();

    std::string text;
    /// In characters; 0 for none.
    int characterLimit = 0;
    /// Aligned to the left.
    Ref<Label> label;
    /// Shown while there is no text.
    Ref<Node> placeholder;
    /// A child of the label, anchored to its left edge.
    Ref<Node> caret;
};

}  // namespace Engine
