#pragma once

#include "engine/base/Signal.h"
#include "ui/framework/Book.h"

namespace Tamsel {

class Animatable;

/// A book that shows or hides one popup. Its pages are an empty one, which is the default, and the popup. A request
/// that arrives during a switch is held until that ends, and the latest one wins.
class PopupBook : public Book {
public:
    static void Describe(Engine::TypeBuilder<PopupBook>& type);

    Engine::Ref<Page> GetPopupPage();
    Engine::Ref<Page> GetNothingPage();
    bool HasNothingPage() { return static_cast<bool>(GetNothingPage()); }
    bool IsShowingPopup();

    void Popup();
    void Hide();
    void UniversalGoTo(Page& page);
    /// Makes the empty page if content gave none, and makes it the default.
    void CheckPopup();

    /// The player has put the popup away by tapping the backdrop.
    Engine::Signal<> OnDismissed;

protected:
    void WhenCreated() override;
    void WhenDisabled() override;
    void OnSwitchEnded() override;

private:
    void Dismiss();
    void PlayBackdrop(bool hiding);
    void PoseBackdropHidden();

    /// The backdrop. Its direction records whether it is hidden (reversed) or shown.
    Engine::Ref<Animatable> backCast;
    std::string nothingPageName = "Nothing";

    Engine::Ref<Page> afterPage;
};

/// A popup book for one part of a screen, such as a bubble or a badge.
class MicroPopupBook : public PopupBook {
public:
    static void Describe(Engine::TypeBuilder<MicroPopupBook>& type);

private:
    bool IsMicro() const override { return true; }
};

}  // namespace Tamsel
