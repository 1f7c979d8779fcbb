/*
 * Offers the choice between going back, which closes the popup, and quitting, which sends a
 * request to the engine's runtime.
 */
#include "ui/shell/QuitGameDisplay.h"

#include "engine/Runtime.h"
#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(QuitGameDisplay);

void QuitGameDisplay::Describe(Engine::TypeBuilder<QuitGameDisplay>& type) {
    type.Base<PopupDisplay>()
        .Method("OnTapBack", &QuitGameDisplay::OnTapBack)
        .Method("OnTapQuit", &QuitGameDisplay::OnTapQuit);
}

void QuitGameDisplay::OnTapQuit() {
    Engine::Runtime::Current().RequestQuit();
}
