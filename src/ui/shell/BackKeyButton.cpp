/*
 * Registers as a quit interceptor while enabled, and turns the back key into a click on its
 * button.
 */
#include "ui/shell/BackKeyButton.h"

#include "engine/reflection/Reflect.h"
#include "engine/widgets/Button.h"

ULVARO_REGISTER(BackKeyButton);

void BackKeyButton::Describe(Engine::TypeBuilder<BackKeyButton>& type) {
    type.Field("button", &BackKeyButton::button);
}

void BackKeyButton::WhenEnabled() {
    if (const auto input = InputManager::Instance()) {
        input->SetQuitGameInterceptor(this);
    }
}

void BackKeyButton::WhenDisabled() {
    if (const auto input = InputManager::Instance()) {
        input->UnsetQuitGameInterceptor(this);
    }
}

void BackKeyButton::OnQuitGame() {
    // Without a button the key press does nothing, and no quit popup appears either, as this
    // interceptor has already taken it.
    if (button) {
        button->Click();
    }
}
