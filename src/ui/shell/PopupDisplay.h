#pragma once

#include "engine/base/Signal.h"
#include "ui/shell/InputManager.h"

namespace Tamsel {
class PopupBook;
}

/// The base of every popup. It lies at or below a `PopupBook`, which it shows and hides, and while it is displayed it
/// takes the back key. A tap on the book's backdrop closes it.
class PopupDisplay : public Engine::Component, public InputManager::QuitGameInterceptor {
public:
    static void Describe(Engine::TypeBuilder<PopupDisplay>& type);

    /// Runs `OnDisplay` at once; the popup's page is activated on a later frame.
    void Display();
    void Close();
    /// From `Display` until `Close`, whatever the popup's animation is doing.
    bool IsDisplayed() const { return isDisplayed; }
    Tamsel::PopupBook& GetPopupBook() const;

    /// The back key.
    void OnQuitGame() override { Close(); }

    Engine::Signal<> OnDisplayPopup;

protected:
    virtual void OnClose() {}
    virtual void OnDisplay() {}

private:
    bool isDisplayed = false;
};
