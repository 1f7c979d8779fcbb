/*
 * Holds one string that typing and Backspace replace as a whole through SetText, which filters it,
 * refreshes the label, placeholder and caret, and then tells the listeners. The focus itself is
 * kept by Input, which passes keys and text to the field that has it.
 */
#include "engine/widgets/InputField.h"

#include "engine/base/Letters.h"
#include "engine/base/Time.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"

namespace Engine {
namespace {

constexpr double kBlinkSeconds = 1;

/// Refuses the control characters, and the stray bytes of damaged UTF-8.
bool IsPrintable(std::string_view character) {
    return character.size() > 1 || (character.front() >= ' ' && character.front() <= '~');
}

}  // namespace

ULVARO_REGISTER(InputField);

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("label", &InputField::label)
        .Field("placeholder", &InputField::placeholder)
        .Field("caret", &InputField::caret)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Method("Select", &InputField::Select);
}

void InputField::SetText(std::string_view newText) {
    std::string kept;
    int count = 0;
    for (const std::string_view character : CharactersOf(newText)) {
        // The count rises only for printable characters, so refused ones use up no room: with a
        // limit of 3, a, tab, b, c, d keeps abc.
        if (IsPrintable(character) && (characterLimit == 0 || count++ < characterLimit)) {
            kept += character;
        }
    }
    if (kept == text) {
        return;
    }
    text = kept;
    ShowText();
    Invoke(onValueChanged, Box::Of(kept));
    valueChanged.Trigger(kept);
}

void InputField::Deselect() {
    if (IsFocused()) {
        Input::Main().SetFocus(nullptr);
    }
}

void InputField::OnKey(Key key) {
    if (key == Key::Backspace && !text.empty()) {
        // Cuts the whole last character, which may be several bytes long.
        SetText(text.substr(0, text.size() - CharactersOf(text).back().size()));
    } else if (key == Key::Enter) {
        // The focus goes first, so that a listener to `submitted` can set it anew.
        Deselect();
        submitted.Trigger(text);
    }
}

void InputField::EachLateFrame() {
    if (caret) {
        caret->SetActive(IsFocused() && std::fmod(Time::UnscaledNow(), kBlinkSeconds) < kBlinkSeconds / 2);
    }
}

void InputField::ShowText() {
    if (placeholder) {
        placeholder->SetActive(text.empty());
    }
    if (!label) {
        return;
    }
    label->SetText(text);
    if (caret) {
        const float width = label->PreferredSize().x;
        // The preferred width belongs to the label's full size and is scaled to the fitted one:
        // 300 at size 40, shown at 30, puts the caret at 225.
        caret->GetRect()->SetAnchoredPosition({width * label->FittedSize() / label->size, 0});
    }
}

}  // namespace Engine
