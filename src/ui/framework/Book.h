#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "ui/framework/Page.h"

namespace Tamsel {

/// An ordered set of pages, its direct children, of which exactly one is current. Every screen is a page of a book,
/// and books nest. A book returns to its default page when it is created and whenever it is disabled.
class Book : public TamselComponent {
public:
    static void Describe(Engine::TypeBuilder<Book>& type);

    /// While this is set, new books keep the pages that content left active.
    static bool IsTest();
    static void SetTest(bool test);

    /// Changes as an animated switch starts. Throws when no page is active.
    Page& CurrentPage();
    Engine::Ref<Page> DefaultPage() const { return defaultPage; }
    bool InTransition() const { return inTransition; }

    /// Gathers the pages anew, and takes the last active one as current.
    virtual void Initialize();
    const std::vector<Engine::Ref<Page>>& GetPages();
    /// A fresh scan, which misses the pages that a running switch has lifted out.
    std::vector<Engine::Ref<Page>> FindPages() const;
    /// The books below this one, active or not; with `relevant`, without the micro books.
    std::vector<Engine::Ref<Book>> GetBooks(bool relevant = false) const;
    Engine::Ref<Page> GetParentPage() const;

    // Silent changes. Those that activate a page first cut short a switch that is running.

    void SetCurrentPage(Page& page) { currentPage = page; }
    /// Activates the page alone, without making it current.
    void SetPage(Page& page);
    /// Activates the page alone and makes it current.
    void OpenPage(Page& page);
    /// The same, and the page is spared the next return to the default page.
    void SetPageOnShow(Page& page);
    void SetDefaultOnShow() { SetPageOnShow(*defaultPage); }
    /// Activates the enclosing pages of a book that is not active in the scene.
    void Show();

    // Animated changes.

    /// Runs forward to a later page and reversed to an earlier one. During a switch the latest request waits its turn.
    void GoToPage(Page& page);
    void GoToPage(Page& page, bool reverse);
    void GoToDefault() { GoToPage(*defaultPage); }
    /// Always runs forward, starts on a later frame, and is not queued.
    Callback GoToPageAndWait(Page& page);
    Callback GoToDefaultAndWait() { return GoToPageAndWait(*defaultPage); }

    /// These go to the first page that carries a `T`, and throw when there is none.
    template <class T>
    void GoToPageWith() {
        GoToPage(PageWhere(&Carries<T>));
    }
    template <class T>
    Callback GoToPageWithAndWait() {
        return GoToPageAndWait(PageWhere(&Carries<T>));
    }

protected:
    void WhenCreated() override;
    void WhenStarted() override { Initialize(); }
    void WhenDisabled() override;
    /// A switch is over and all its listeners have heard so.
    virtual void OnSwitchEnded();
    virtual bool IsMicro() const { return false; }

    Engine::Ref<Page> defaultPage;

private:
    friend class Page;

    template <class T>
    static bool Carries(const Engine::Node& node) {
        return static_cast<bool>(node.Find<T>());
    }

    Page& PageWhere(bool (*fits)(const Engine::Node&));
    void ImposeDefaultPage();
    void BeginSwitch(Page& target);
    /// Ends the switch once no page runs a part of it any more.
    void SettleSwitch();
    void InterruptSwitch();

    bool setDefaultOnFirstShowOnly = false;
    std::vector<Engine::Ref<Page>> defaultChangeExcludedPages;

    Engine::Ref<Page> currentPage;
    bool inTransition = false;
    std::vector<Engine::Ref<Page>> pages;
    Engine::Ref<Page> duePage;
    Engine::Ref<Page> queuedPage;
    bool firstShowUpdated = false;
    /// The children as they stood before the running switch, which is the order they are drawn in.
    std::vector<Engine::Ref<Engine::Node>> childOrder;
};

/// A book that holds the states of one widget rather than screens.
class MicroBook : public Book {
public:
    static void Describe(Engine::TypeBuilder<MicroBook>& type);

private:
    bool IsMicro() const override { return true; }
};

}  // namespace Tamsel
