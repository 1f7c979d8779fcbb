/*
 * Tracks which child page is current and changes it either silently, by activating one page and
 * deactivating the rest, or animated, by handing the work to the current page. `BeginSwitch` and
 * `SettleSwitch` bracket an animated change: the first records the child order and the second puts
 * it back once no page is busy. Silent changes call `InterruptSwitch` first, so that they start
 * from settled pages. A single request can wait in `queuedPage` during a switch, and
 * `OnSwitchEnded` takes it up.
 */
#include "ui/framework/Book.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {

using Engine::Include;
using Engine::Ref;

namespace {

struct BookTest {
    bool isOn = false;
};

}  // namespace

ULVARO_REGISTER(Book);
ULVARO_REGISTER(MicroBook);

void Book::Describe(Engine::TypeBuilder<Book>& type) {
    type.Base<TamselComponent>()
        .Field("defaultPage", &Book::defaultPage)
        .Field("setDefaultOnFirstShowOnly", &Book::setDefaultOnFirstShowOnly)
        .Field("defaultChangeExcludedPages", &Book::defaultChangeExcludedPages)
        .Method("GoToPage", Engine::Overload<Page&>(&Book::GoToPage))
        .Method("GoToDefault", &Book::GoToDefault)
        .Method("OpenPage", &Book::OpenPage);
}

void MicroBook::Describe(Engine::TypeBuilder<MicroBook>& type) {
    type.Base<Book>();
}

bool Book::IsTest() {
    return Engine::Shared<BookTest>().isOn;
}

void Book::SetTest(bool test) {
    Engine::Shared<BookTest>().isOn = test;
}

Page& Book::CurrentPage() {
    if (!currentPage) {
        Initialize();
    }
    // The scan can come back without a page, since it looks only at direct children and accepts
    // only those active in the scene.
    if (!currentPage) {
        throw std::logic_error(Engine::Format("{} has no active pages that can be transitioned from.", Name()));
    }
    return *currentPage;
}

void Book::Initialize() {
    if (inTransition) {
        return;  // A scan would lose the lifted pages.
    }
    pages = FindPages();
    // A page that is kept enabled is active without being current.
    const bool isCurrentShown = currentPage && currentPage->GetNode().IsActiveInScene();
    // The last match wins: with A and B both active and no current page on screen, B becomes
    // current. If A is current and on screen, and B is active with `keepEnabled`, B is passed over
    // and A stays. Without any match the earlier current page is kept.
    for (const Ref<Page>& page : pages) {
        page->book = this;
        if (page->GetNode().IsActiveInScene() && !(isCurrentShown && page->keepEnabled)) {
            currentPage = page;
        }
    }
}

const std::vector<Ref<Page>>& Book::GetPages() {
    // Null references are dropped first, and only a list left empty leads to a new scan. A child
    // page added to a list that still has entries is not noticed here; that takes a call to
    // `Initialize`.
    std::erase(pages, nullptr);
    if (pages.empty()) {
        Initialize();
    }
    return pages;
}

std::vector<Ref<Page>> Book::FindPages() const {
    std::vector<Ref<Page>> found;
    for (const Ref<Engine::Node>& child : GetNode().Children()) {
        if (const Ref<Page> page = child->Find<Page>()) {
            found.push_back(page);
        }
    }
    return found;
}

std::vector<Ref<Book>> Book::GetBooks(bool relevant) const {
    std::vector<Ref<Book>> books = GetNode().FindAllBelow<Book>(Include::Inactive);
    std::erase_if(books, [&](const Ref<Book>& book) { return book == this || (relevant && book->IsMicro()); });
    return books;
}

Ref<Page> Book::GetParentPage() const {
    return GetNode().FindAbove<Page>(Include::Inactive);
}

void Book::SetPage(Page& page) {
    InterruptSwitch();
    // A copy, because switching nodes on and off may run code that comes back to this book and
    // changes `pages`.
    const std::vector<Ref<Page>> all = GetPages();
    // The target is switched on before the others go off, so there is no moment with all pages
    // off.
    page.GetNode().SetActive(true);
    for (const Ref<Page>& other : all) {
        if (other && other != &page) {
            other->Deactivate();
        }
    }
}

void Book::OpenPage(Page& page) {
    SetPage(page);
    currentPage = page;
}

void Book::SetPageOnShow(Page& page) {
    OpenPage(page);
    duePage = page;
}

void Book::Show() {
    if (GetNode().IsActiveInScene()) {
        return;
    }
    for (const Ref<Page>& page : GetNode().FindAllAbove<Page>(Include::Inactive)) {
        page->GetBook().SetPage(*page);
    }
}

void Book::GoToPage(Page& page) {
    const Page& current = CurrentPage();
    const auto& all = GetPages();
    // Whichever of the two pages stands first in the list decides the direction. With A, B, C and
    // B current, a request for C meets B first and runs forward, while one for A meets A first and
    // runs reversed. If neither is listed, the switch runs reversed.
    const auto first = std::ranges::find_if(all, [&](const Ref<Page>& one) { return one == &current || one == &page; });
    GoToPage(page, first == all.end() || *first != &current);
}

void Book::GoToPage(Page& page, bool reverse) {
    // `BeginSwitch` makes the target current at the start, so repeating a request while its switch
    // runs ends here.
    if (&CurrentPage() == &page) {
        return;
    }
    if (inTransition) {
        // Replaces any page already waiting. The direction is not stored with it; `OnSwitchEnded`
        // has it worked out again from the page that is current by then.
        queuedPage = page;
    } else {
        currentPage->GoTo(page, reverse);
    }
}

Callback Book::GoToPageAndWait(Page& page) {
    return &CurrentPage() == &page ? Callback::Instant : currentPage->GoToAndWait(page);
}

void Book::WhenCreated() {
    if (!IsTest()) {
        ImposeDefaultPage();
    }
}

void Book::WhenDisabled() {
    // This cannot be left to `OpenPage`, because `ImposeDefaultPage` may return before it gets
    // that far.
    InterruptSwitch();
    ImposeDefaultPage();
}

void Book::OnSwitchEnded() {
    // Emptied before the next switch starts, so that a request made during that switch finds the
    // place free and is not wiped afterwards.
    if (const Ref<Page> next = std::exchange(queuedPage, nullptr)) {
        GoToPage(*next);
    }
}

Page& Book::PageWhere(bool (*fits)(const Engine::Node&)) {
    for (const Ref<Page>& page : GetPages()) {
        if (fits(page->GetNode())) {
            return *page;
        }
    }
    throw std::logic_error("No page with specified component");
}

void Book::ImposeDefaultPage() {
    const bool isExcluded = currentPage && std::ranges::count(defaultChangeExcludedPages, currentPage) > 0;
    if (!defaultPage || (setDefaultOnFirstShowOnly && firstShowUpdated) || isExcluded) {
        return;
    }
    // The mark is used up as it is read, so it spares the page one return only. `firstShowUpdated`
    // stays unset on this path, which means a book that imposes its default just once still has
    // that to come.
    if (std::exchange(duePage, nullptr)) {
        return;
    }
    firstShowUpdated = true;
    OpenPage(*defaultPage);
}

void Book::BeginSwitch(Page& target) {
    // Has to run before the flag is set: `Initialize` does nothing during a switch, so an empty
    // page list could no longer be filled.
    GetPages();
    childOrder = GetNode().Children();
    inTransition = true;
    currentPage = target;
}

void Book::SettleSwitch() {
    if (std::ranges::any_of(pages, [](const Ref<Page>& page) { return page && page->IsRunningSwitch(); })) {
        return;
    }
    inTransition = false;
    // Children that are gone or have moved to another parent use up no index. If A, B, C were
    // recorded and B is gone, A gets 0 and C gets 1.
    int index = 0;
    for (const Ref<Engine::Node>& child : std::exchange(childOrder, {})) {
        if (child && child->Parent() == &GetNode()) {
            child->SetSiblingIndex(index++);
        }
    }
}

void Book::InterruptSwitch() {
    if (!inTransition) {
        return;
    }
    // Cleared before the pages are cut short, so that `OnSwitchEnded` finds nothing to start in
    // the middle of the interruption.
    queuedPage = nullptr;
    for (const Ref<Page>& page : std::vector(pages)) {
        if (page) {
            page->InterruptSwitch();
        }
    }
    SettleSwitch();
}

}  // namespace Tamsel
