/*
 * Runs a book as a popup that is either shown or hidden, with a backdrop that fades along. Popup
 * and Hide both go through UniversalGoTo, which switches at once or keeps the page in `afterPage`;
 * OnSwitchEnded then takes that up. The backdrop is driven separately and does not wait for a held
 * request. WhenCreated must settle the default page and pose the backdrop before any of this.
 */
#include "ui/framework/PopupBook.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Button.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/DismissLock.h"

namespace Tamsel {

using Engine::Ref;

ULVARO_REGISTER(PopupBook);
ULVARO_REGISTER(MicroPopupBook);

void PopupBook::Describe(Engine::TypeBuilder<PopupBook>& type) {
    type.Base<Book>()
        .Field("backCast", &PopupBook::backCast)
        .Field("nothingPageName", &PopupBook::nothingPageName)
        .Method("Popup", &PopupBook::Popup)
        .Method("Hide", &PopupBook::Hide);
}

void MicroPopupBook::Describe(Engine::TypeBuilder<MicroPopupBook>& type) {
    type.Base<PopupBook>();
}

Ref<Page> PopupBook::GetPopupPage() {
    const auto& all = GetPages();
    // The popup is whichever page comes first without the reserved name, so further pages would
    // not be reached here.
    const auto page = std::ranges::find_if(all, [&](const Ref<Page>& one) { return one->Name() != nothingPageName; });
    return page != all.end() ? *page : nullptr;
}

Ref<Page> PopupBook::GetNothingPage() {
    const auto& all = GetPages();
    const auto page = std::ranges::find_if(all, [&](const Ref<Page>& one) { return one->Name() == nothingPageName; });
    return page != all.end() ? *page : nullptr;
}

bool PopupBook::IsShowingPopup() {
    const Ref<Page> page = GetPopupPage();
    return page && page->IsShowing();
}

void PopupBook::Popup() {
    UniversalGoTo(*GetPopupPage());
    PlayBackdrop(false);
}

void PopupBook::Hide() {
    UniversalGoTo(*GetNothingPage());
    PlayBackdrop(true);
}

void PopupBook::UniversalGoTo(Page& page) {
    // A delayed switch that has been asked for counts as well, although the book is not in
    // transition yet.
    if (InTransition() || CurrentPage().IsSwitchRequested()) {
        afterPage = page;
    } else {
        afterPage = nullptr;
        page.GoTo();
    }
}

void PopupBook::CheckPopup() {
    if (!HasNothingPage()) {
        Engine::Node& node = Engine::Node::Create(nothingPageName, GetNode());
        node.MoveToFirst();
        node.Add<Engine::Rect>().SetAnchor(Engine::Rect::Anchor::Stretch);
        node.Add<Page>();
        // The new page must exist before this, as GetNothingPage below searches the book's pages.
        Initialize();
    }
    defaultPage = GetNothingPage();
}

void PopupBook::WhenCreated() {
    if (!defaultPage) {
        CheckPopup();
    }
    Book::WhenCreated();
    if (!backCast) {
        return;
    }
    PoseBackdropHidden();
    if (const auto button = backCast->GetNode().FindBelow<Engine::Button>(Engine::Include::Inactive)) {
        button->clicked.Add(*this, [this] { Dismiss(); });
    }
}

void PopupBook::WhenDisabled() {
    // Dropped before the base class runs, so that a switch ending through the disabling cannot
    // start the held request.
    afterPage = nullptr;
    Book::WhenDisabled();
    if (backCast && !IsShowingPopup()) {
        PoseBackdropHidden();
    }
}

void PopupBook::OnSwitchEnded() {
    Book::OnSwitchEnded();
    if (afterPage) {
        // This goes through the same check again, so the page stays held if the base class has
        // just begun another switch.
        UniversalGoTo(*afterPage);
    }
}

void PopupBook::Dismiss() {
    // A backdrop that is fading out can still be tapped.
    if (!DismissLock::IsHeld() && !backCast->IsReverse()) {
        Hide();
        OnDismissed.Trigger();
    }
}

void PopupBook::PlayBackdrop(bool hiding) {
    // The direction doubles as the state: asking twice for the same one does not start the
    // animation again.
    if (backCast && backCast->IsReverse() != hiding) {
        backCast->SetReverse(hiding);
        backCast->Play();
    }
}

void PopupBook::PoseBackdropHidden() {
    backCast->Pause();
    backCast->SetFirstFrame();
    // Marks the backdrop as hidden, without which the first Popup would see no change of direction
    // and not play it.
    backCast->SetReverse(true);
}

}  // namespace Tamsel
