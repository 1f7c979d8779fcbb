/*
 * Opens and closes a popup through the PopupBook above it. Display shows the book, listens for its
 * dismissal and takes over the quit request. Close undoes all three, and both call a hook for
 * subclasses.
 */
#include "ui/shell/PopupDisplay.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/PopupBook.h"

ULVARO_REGISTER(PopupDisplay);

void PopupDisplay::Describe(Engine::TypeBuilder<PopupDisplay>& type) {
    type.Base<Component>().Method("Display", &PopupDisplay::Display).Method("Close", &PopupDisplay::Close);
}

void PopupDisplay::Display() {
    Tamsel::PopupBook& book = GetPopupBook();
    isDisplayed = true;
    book.Popup();
    // Removing first keeps a single handler when Display runs twice without a Close between.
    book.OnDismissed.RemoveAll(*this);
    book.OnDismissed.Add(*this, [this] { Close(); });
    InputManager::Instance()->SetQuitGameInterceptor(this);
    OnDisplay();
    OnDisplayPopup.Trigger();
}

void PopupDisplay::Close() {
    isDisplayed = false;
    OnClose();
    Tamsel::PopupBook& book = GetPopupBook();
    book.Hide();
    book.OnDismissed.RemoveAll(*this);
    // A popup may close as the scene ends, when the manager has gone already.
    if (const auto input = InputManager::Instance()) {
        input->UnsetQuitGameInterceptor(this);
    }
}

// The search includes inactive nodes, since a popup must find its book before the book is shown.
Tamsel::PopupBook& PopupDisplay::GetPopupBook() const {
    return *GetNode().FindAbove<Tamsel::PopupBook>(Engine::Include::Inactive);
}
