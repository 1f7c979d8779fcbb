/*
 * Switches the book on the parent node to this page, and with nested books also turns the outer
 * ones to the pages that lead here. Show and NewShow collect the books above, nearest first, and
 * hand them to ShowThrough. GetBook finds the page's own book on first use and keeps it;
 * ShowThrough relies on its callers having done so.
 */
#include "ui/framework/Page.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/Book.h"
#include "ui/framework/Transition.h"

namespace Tamsel {

using Engine::Include;
using Engine::Ref;

ULVARO_REGISTER(Page);

void Page::Describe(Engine::TypeBuilder<Page>& type) {
    type.Base<TamselComponent>()
        .Field("usePreTransition", &Page::usePreTransition)
        .Field("preAsymmetricTransition", &Page::preAsymmetricTransition)
        .Field("preTransition", &Page::preTransition)
        .Field("reversePreTransition", &Page::reversePreTransition)
        .Field("preInTransition", &Page::preInTransition)
        .Field("reversePreInTransition", &Page::reversePreInTransition)
        .Field("preOutTransition", &Page::preOutTransition)
        .Field("reversePreOutTransition", &Page::reversePreOutTransition)
        .Field("postAsymmetricTransition", &Page::postAsymmetricTransition)
        .Field("postTransition", &Page::postTransition)
        .Field("reversePostTransition", &Page::reversePostTransition)
        .Field("postInTransition", &Page::postInTransition)
        .Field("reversePostInTransition", &Page::reversePostInTransition)
        .Field("postOutTransition", &Page::postOutTransition)
        .Field("reversePostOutTransition", &Page::reversePostOutTransition)
        .Field("delay", &Page::delay)
        .Field("clip", &Page::clip)
        .Field("keepEnabled", &Page::keepEnabled)
        .Field("onPageShown", &Page::onPageShown)
        .Field("onPageChanged", &Page::onPageChanged)
        .Method("Show", &Page::Show)
        .Method("Set", &Page::Set);
}

void PageDirective::Describe(Engine::TypeBuilder<PageDirective>& type) {
    type.Field("direction", &PageDirective::direction).Field("page", &PageDirective::page);
}

Book& Page::GetBook() {
    if (!book) {
        const Ref<Engine::Node> parent = GetNode().Parent();
        book = parent ? parent->Find<Book>() : nullptr;
        if (!book) {
            throw std::logic_error(
                Engine::Format("Object {} does not have a Book component", parent ? parent->Name() : Name()));
        }
    }
    return *book;
}

// Does not look the book up: until GetBook has run, the answer is whether the node is active in
// the scene.
bool Page::IsShowing() const {
    return book ? book->currentPage == this : GetNode().IsActiveInScene();
}

bool Page::IsBookInTransition() const {
    return book && book->InTransition();
}

void Page::TriggerPageBeginStartListeners() {
    pageBeginListeners.Trigger(&PageBeginListener::OnPageBeginStart, *this);
}

void Page::TriggerPageBeginFinishListeners() {
    pageBeginListeners.Trigger(&PageBeginListener::OnPageBeginFinish, *this);
}

void Page::TriggerPageEndStartListeners() {
    pageEndListeners.Trigger(&PageEndListener::OnPageEndStart, *this);
}

void Page::TriggerPageEndFinishListeners() {
    pageEndListeners.Trigger(&PageEndListener::OnPageEndFinish, *this);
}

Callback Page::GoTo() {
    if (GetBook().InTransition()) {
        Engine::Log::Error("Unable to switch to page, book in transition");
        return Callback::Null;
    }
    return book->GoToPageAndWait(*this);
}

void Page::GoTo(bool reverse) {
    GetBook().GoToPage(*this, reverse);
}

// Plays a transition only in a book that is active in the scene; otherwise the page is set with
// nothing to wait for. During a transition GoTo is called for its error and null callback.
Callback Page::VisibleGoTo() {
    if (GetBook().InTransition() || book->GetNode().IsActiveInScene()) {
        return GoTo();
    }
    Set();
    return Callback::Instant;
}

void Page::Set() {
    GetBook().SetPageOnShow(*this);
}

void Page::Show(bool skipFirstTransition) {
    ShowThrough(GetBook().GetNode().FindAllAbove<Book>(Include::Inactive), skipFirstTransition, true);
}

// Leaves out the outer books that already show the right page, so the first transition runs in the
// outermost one that must change. With books inner, middle and outer, where only outer is right,
// middle does it; if middle is right too, only inner is left and goes straight to this page.
void Page::NewShow(bool skipFirstTransition) {
    std::vector<Ref<Book>> books = GetBook().GetNode().FindAllAbove<Book>(Include::Inactive);
    // The nearest book stays in the list even if it shows this page, as ShowThrough needs at least
    // one.
    while (books.size() > 1 && PageOnPathIn(*books.back()).IsShowing()) {
        books.pop_back();
    }
    ShowThrough(books, skipFirstTransition, false);
}

Callback Page::Hide() {
    return GetBook().GoToDefaultAndWait();
}

void Page::SetDefault() {
    GetBook().SetDefaultOnShow();
}

Callback Page::GoToAndWait(Page& newPage) {
    Callback done = callback.emplace();
    GoTo(newPage);
    return done;
}

void Page::GoTo(Page& newPage, bool reverse, float seconds) {
    request = RunAfter(seconds, [this, target = Ref(newPage), reverse] { GoTo(*target, reverse); });
}

void Page::Deactivate() {
    GetNode().SetActive(false);
}

void Page::ShowThrough(const std::vector<Ref<Book>>& books, bool skipFirstTransition, bool markDue) {
    if (books.size() == 1) {
        book->GoToPage(*this);
        return;
    }
    // Takes the books between the nearest and the outermost: indices 1 and 2 of four, none of two.
    // A single book has returned above, since `size() - 2` would wrap round.
    for (const Ref<Book>& middle : std::span(books).subspan(1, books.size() - 2)) {
        if (Page& onPath = PageOnPathIn(*middle); !onPath.IsShowing()) {
            middle->SetPageOnShow(onPath);
        }
    }
    Book& outermost = *books.back();
    Page& outerPage = PageOnPathIn(outermost);
    // With the skip, this book gets its page before the outermost one starts to turn. Otherwise
    // the two follow one another: this book moves only when the outer transition is done.
    if (skipFirstTransition) {
        markDue ? book->SetPageOnShow(*this) : book->OpenPage(*this);
        outermost.GoToPage(outerPage);
    } else {
        outermost.GoToPageAndWait(outerPage).Then(*this, [this] { book->GoToPage(*this); });
    }
}

// Finds the page of `outer` that leads to this one. With an outer book, page A, an inner book and
// this page nested in that order, the answer is A for the outer book and this page for the inner.
// `outer` must lie above this page, as the search has to find one.
Page& Page::PageOnPathIn(const Book& outer) {
    const std::vector<Ref<Page>> above = GetNode().FindAllAbove<Page>(Include::Inactive);
    // Searched from the far end, as the list runs from the nearest page outwards. A page on the
    // same node as `outer` is skipped, because it holds that book rather than lying in it.
    const auto outermost = std::find_if(above.rbegin(), above.rend(), [&](const Ref<Page>& page) {
        return &page->GetNode() != &outer.GetNode() && page->GetNode().IsBelow(outer.GetNode());
    });
    return **outermost;
}

}  // namespace Tamsel
