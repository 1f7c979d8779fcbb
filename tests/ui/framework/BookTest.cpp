/*
 * Drives a Tamsel::Book through page switches and checks what its pages announce and which child
 * nodes end up active. MakeBook spawns the book and hooks one PageLog to each of its pages, so the
 * order of the four page events can be read from a single string, while Layout turns the active
 * flags of the children into another. Switches take time, so the tests advance frames or seconds
 * between a request and its check. The cases cover queued, refused and interrupted switches, the
 * return to the default page, and books nested in pages.
 */
#include "ui/framework/Book.h"

#include "engine/base/Format.h"
#include "engine/scene/Rect.h"
#include "support/EngineTest.h"

namespace {

using Tamsel::Book;
using Tamsel::Callback;
using Tamsel::Page;

/// Writes down what the pages that it listens to announce.
struct PageLog : Engine::Tracked, Page::PageBeginListener, Page::PageEndListener {
    void OnPageBeginStart(Page& page) override { heard += "to" + page.Name() + " "; }
    void OnPageBeginFinish(Page& page) override { heard += "at" + page.Name() + " "; }
    void OnPageEndStart(Page& page) override { heard += "from" + page.Name() + " "; }
    void OnPageEndFinish(Page& page) override { heard += "left" + page.Name() + " "; }

    // One word per event, each followed by a space, so a full switch from A to B reads "fromA toB
    // leftA atB ". Both starts come before either finish.
    std::string heard;
};

class Books : public EngineTest {
protected:
    /// A book with the pages A, B and C, each with these fields, and a cover drawn over them.
    Book& MakeBook(std::string_view fields = "postTransition: data/transitions/slide") {
        // Doubled braces come out as single ones, and {0} takes the fields, so {{{0}}} becomes the
        // fields inside one pair of braces. By default page A reads {name: A, Page:
        // {postTransition: data/transitions/slide}}.
        Spawn(Engine::Format(R"(
name: Book
Rect: {{size: [1080, 1920]}}
Book: {{defaultPage: A}}
children: [{{name: A, Page: {{{0}}}}}, {{name: B, Page: {{{0}}}}}, {{name: C, Page: {{{0}}}}}, {{name: Cover}}])",
                             fields));
        // The log has to be added twice because the begin and end events reach it through separate
        // listener interfaces.
        for (const auto& page : At<Book>("Book").GetPages()) {
            page->AddPageBeginListener(log);
            page->AddPageEndListener(log);
        }
        RunFrames();
        return At<Book>("Book");
    }

    static Page& P(std::string_view name) { return At<Page>(name); }

    /// The book's children in order, the active ones in brackets.
    static std::string Layout(std::string_view book = "Book") {
        std::string layout;
        // IsActive is the node's own flag, so a book that is itself switched off still shows which
        // page it has chosen, as the first case of AnInterruptedSwitchIsCleanedUp relies on.
        for (const auto& child : NodeAt(book).Children()) {
            layout += child->IsActive() ? "[" + child->Name() + "]" : child->Name();
        }
        return layout;
    }

    // Lives as long as the test, so if a test makes several books, their events run on in the same
    // string.
    PageLog log;
};

TEST_F(Books, ASwitchAnnouncesItselfInOrderAndLeavesTheTreeAsItWas) {
    Book& book = MakeBook();
    book.GoToPageAndWait(P("B")).Then([&] { log.heard += "done "; });
    // The current page stays A right after the request, although the switch to B has been asked
    // for.
    EXPECT_EQ(book.CurrentPage().Name(), "A");
    RunFrames(2);
    EXPECT_TRUE(book.InTransition() && P("B").IsShowing());
    // In mid switch GoTo on a page is refused with Null and one logged error, unlike GoToPage on
    // the book, which queues. C therefore never turns up in the log below.
    EXPECT_EQ(P("C").GoTo(), Callback::Null);
    EXPECT_EQ(TakeLog(Engine::Log::Level::Error).size(), 1U);

    RunSeconds(1);
    // The waiting callback runs after both starts but before either page announces its finish.
    EXPECT_EQ(log.heard, "fromA toB done leftA atB ");
    EXPECT_EQ(Layout(), "A[B]C[Cover]");
    // B is already the current page, so there is nothing to wait for.
    EXPECT_EQ(book.GoToPageAndWait(P("B")), Callback::Instant);
}

TEST_F(Books, OnlyTheLatestRequestOfASwitchIsQueued) {
    Book& book = MakeBook();
    book.GoToPage(P("B"));
    book.GoToPage(P("A"));
    // Takes the place of the queued request for A, so the book goes from B straight to C and "toA"
    // is never heard.
    book.GoToPage(P("C"));
    RunSeconds(1);
    EXPECT_EQ(log.heard, "fromA toB leftA atB fromB toC leftB atC ");
}

TEST_F(Books, TheInHalfOfAnAsymmetricSwitchHoldsTheBookAndIsNoLeaving) {
    Book& book = MakeBook("postAsymmetricTransition: true, postInTransition: data/transitions/slide");
    book.GoToPage(P("B"));
    book.GoToPage(P("C"));
    RunSeconds(0.1f);
    // A has already left, but B is still coming in. The request for C has to wait until "atB", and
    // "fromB" must not be heard for B's own way in.
    EXPECT_EQ(log.heard, "fromA toB leftA ");
    RunSeconds(1);
    EXPECT_EQ(log.heard, "fromA toB leftA atB fromB toC leftB atC ");
    EXPECT_EQ(Layout(), "AB[C][Cover]");
}

TEST_F(Books, AnInterruptedSwitchIsCleanedUp) {
    struct Case {
        std::function<void()> interrupt;
        std::string layout;
    };
    // Each interruption comes three frames into the switch from A to B. Switching off the book
    // falls back to the default A, switching off the leaving page lets B stand, and setting A
    // takes the book back to it.
    const Case cases[] = {
        {[] { NodeAt("Book").SetActive(false); }, "[A]BC[Cover]"},
        {[] { P("A").Deactivate(); }, "A[B]C[Cover]"},
        {[] { P("A").Set(); }, "[A]BC[Cover]"},
    };
    for (const auto& [interrupt, layout] : cases) {
        Book& book = MakeBook();
        bool isDone = false;
        book.GoToPageAndWait(P("B")).Then([&] { isDone = true; });
        RunFrames(3);
        interrupt();
        EXPECT_FALSE(book.InTransition());
        RunSeconds(1);
        EXPECT_EQ(Layout(), layout);
        // Whoever waits on the switch is called even when it was cut short, so that no caller is
        // left hanging.
        EXPECT_TRUE(isDone);

        // Destroys the book right after a new switch has begun, which also leaves the next case a
        // single node named Book.
        book.GoToPage(P("C"));
        Engine::DestroyNow(book.GetNode());
    }
}

TEST_F(Books, TheSceneMayEndInMidSwitch) {
    MakeBook().GoToPage(P("B"));
    LoadScene("children: [{name: Next}]");
    RunFrames(2);
    // The two starts are heard but no finish, since the pages are gone before the switch is over.
    EXPECT_EQ(log.heard, "fromA toB ");
}

TEST_F(Books, APageSetSilentlySurvivesOneReturnToTheDefault) {
    Book& book = MakeBook();
    P("C").Set();
    // The first time the book is switched off and on it keeps C, and the second time it falls back
    // to its default page A.
    for (const std::string_view expected : {"C", "A"}) {
        book.GetNode().SetActive(false);
        book.GetNode().SetActive(true);
        EXPECT_EQ(book.CurrentPage().Name(), expected);
    }
}

TEST_F(Books, ShowGoesThroughEveryBookAroundThePage) {
    Spawn(R"(
name: Outer
Book: {defaultPage: Home}
children:
  - {name: Home, Page: {postTransition: data/transitions/fade}}
  - name: Middle
    Page: {}
    Book: {defaultPage: First}
    children:
      - {name: First, Page: {}}
      - name: Inner
        Page: {}
        Book: {defaultPage: Cover}
        children: [{name: Cover, Page: {}}, {name: Goal, Page: {}}])");
    RunFrames();
    P("Goal").Show();
    RunFrames(3);
    // After three frames Middle has already turned to Inner, while Inner still shows its default
    // Cover. Goal replaces it within the following second, when Outer has reached Middle too.
    EXPECT_EQ(Layout("Middle"), "First[Inner]");
    EXPECT_EQ(Layout("Inner"), "[Cover]Goal");
    RunSeconds(1);
    EXPECT_EQ(Layout("Outer") + Layout("Inner"), "Home[Middle]Cover[Goal]");
}

}  // namespace
