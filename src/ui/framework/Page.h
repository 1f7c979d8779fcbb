#pragma once

#include <memory>
#include <optional>

#include "engine/base/Listeners.h"
#include "engine/math/Vector.h"
#include "engine/scene/ActionList.h"
#include "ui/framework/Callback.h"
#include "ui/framework/TamselComponent.h"

namespace Tamsel {

class Book;
class Transition;

/// One screen or state of the `Book` on its parent. It names the transitions that play when it is left (post) and,
/// optionally, when it is entered (pre); without any, the switch is a cut.
class Page : public TamselComponent {
public:
    /// Hears an animated switch to the page.
    class PageBeginListener {
    public:
        virtual ~PageBeginListener() = default;
        virtual void OnPageBeginStart(Page& page) = 0;
        virtual void OnPageBeginFinish(Page& page) = 0;
    };

    /// Hears an animated switch away from the page.
    class PageEndListener {
    public:
        virtual ~PageEndListener() = default;
        virtual void OnPageEndStart(Page& page) = 0;
        virtual void OnPageEndFinish(Page& page) = 0;
    };

    static void Describe(Engine::TypeBuilder<Page>& type);

    /// Throws when the parent is no book.
    Book& GetBook();
    /// True from the start of a switch to this page.
    bool IsShowing() const;
    bool IsBookInTransition() const;
    /// A delayed switch away from this page has been asked for and has not begun.
    bool IsSwitchRequested() const { return request.IsRunning(); }
    bool KeepsEnabled() const { return keepEnabled; }

    void AddPageBeginListener(Engine::Ref<PageBeginListener> listener) { pageBeginListeners.Add(listener); }
    void RemovePageBeginListener(Engine::Ref<PageBeginListener> listener) { pageBeginListeners.Remove(listener); }
    void AddPageEndListener(Engine::Ref<PageEndListener> listener) { pageEndListeners.Add(listener); }
    void RemovePageEndListener(Engine::Ref<PageEndListener> listener) { pageEndListeners.Remove(listener); }
    void TriggerPageBeginStartListeners();
    void TriggerPageBeginFinishListeners();
    void TriggerPageEndStartListeners();
    void TriggerPageEndFinishListeners();

    // Going to this page.

    /// Refuses with `Callback::Null` while the book is in transition.
    Callback GoTo();
    void GoTo(bool reverse);
    /// As `GoTo()`, but silent when the book is not on screen.
    Callback VisibleGoTo();
    /// Sets this page silently, for the next time that its book is shown.
    void Set();
    /// Shows this page through all the books around it. The outermost switches with its transition and those between
    /// silently; the page's own book follows, or with `skipFirstTransition` is set beforehand.
    void Show(bool skipFirstTransition = false);
    /// As `Show`, but leaves alone the outer books that are on the way here already.
    void NewShow(bool skipFirstTransition);

    // Leaving this page.

    /// Goes to the book's default page.
    Callback Hide();
    void SetDefault();
    /// These start after the page's `delay`, on a later frame at the soonest.
    Callback GoToAndWait(Page& newPage);
    void GoTo(Page& newPage) { GoTo(newPage, false, delay); }
    void GoTo(Page& newPage, bool reverse, float seconds);
    /// The switch itself, which every animated request ends in. Ignored while the book is in transition.
    void GoTo(Page& newPage, bool reverse);

    void PageShown() { Engine::Invoke(onPageShown); }
    void Deactivate();

private:
    friend class Book;

    /// One transition for both pages or, when asymmetric, one for each.
    struct Transitions {
        bool asymmetric = false;
        Engine::Ref<Transition> both;
        bool reverseBoth = false;
        Engine::Ref<Transition> in;
        bool reverseIn = false;
        Engine::Ref<Transition> out;
        bool reverseOut = false;
    };

    /// The switch, or the half of one, that a page runs.
    struct Run;

    void WhenDisabled() override { InterruptSwitch(); }

    Transitions PreTransitions() const;
    Transitions PostTransitions() const;
    void ShowThrough(const std::vector<Engine::Ref<Book>>& books, bool skipFirstTransition, bool markDue);
    Page& PageOnPathIn(const Book& outer);

    bool IsRunningSwitch() const { return run != nullptr; }
    void ExecuteTransition(Page& newPage, bool reverse);
    void PrepareRun(Engine::Ref<Transition> transition, bool reverse, Engine::Ref<Page> from, Engine::Ref<Page> to);
    void StartRun();
    void CleanRun();
    void AnnounceEnd(bool wasLeft, Engine::Ref<Page> shown, const std::optional<Callback>& awaited);
    void FinishRun();
    /// Ends at once what this page runs of a switch. Its listeners hear of the end a moment later, outside whatever
    /// deactivated the page.
    void InterruptSwitch();

    bool usePreTransition = false;
    bool preAsymmetricTransition = false;
    Engine::Ref<Transition> preTransition;
    bool reversePreTransition = false;
    Engine::Ref<Transition> preInTransition;
    bool reversePreInTransition = false;
    Engine::Ref<Transition> preOutTransition;
    bool reversePreOutTransition = false;
    bool postAsymmetricTransition = false;
    Engine::Ref<Transition> postTransition;
    bool reversePostTransition = false;
    Engine::Ref<Transition> postInTransition;
    bool reversePostInTransition = false;
    Engine::Ref<Transition> postOutTransition;
    bool reversePostOutTransition = false;
    float delay = 0;
    /// Its y is the part of the transition's clip that is waited for.
    Engine::Vec2 clip{0, 1};
    bool keepEnabled = false;
    Engine::ActionList onPageShown;
    Engine::ActionList onPageChanged;

    Engine::Listeners<PageBeginListener> pageBeginListeners;
    Engine::Listeners<PageEndListener> pageEndListeners;
    Engine::Ref<Book> book;
    std::optional<Callback> callback;
    Engine::RoutineHandle request;
    std::shared_ptr<Run> run;
};

/// A page under the name of the direction that leads to it.
struct PageDirective {
    static void Describe(Engine::TypeBuilder<PageDirective>& type);

    const std::string& Key() const { return direction; }

    std::string direction;
    Engine::Ref<Page> page;
};

}  // namespace Tamsel
