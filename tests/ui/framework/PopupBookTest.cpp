/*
 * Sends a PopupBook bursts of open and close requests and checks that the last one decides the
 * outcome. The popup state, the panel and the backdrop must agree once it has settled. A second
 * test switches the popup off while it opens and expects it to come back hidden but usable.
 */
#include "ui/framework/PopupBook.h"

#include "engine/graphics/Image.h"
#include "support/EngineTest.h"

namespace {

class PopupBooks : public EngineTest {
protected:
    PopupBooks() { Spawn("template: screens/sound"); }
};

TEST_F(PopupBooks, TheLatestRequestWinsWhateverItsTiming) {
    auto& book = *Spawn("template: templates/popup").Find<Tamsel::PopupBook>();
    // A plus opens and a minus closes, so "-+-" must end hidden.
    for (const std::string_view requests : {"+", "+-", "+-+", "-", "-+", "-+-", "++", "--+"}) {
        for (const int framesApart : {0, 1, 2, 6, 13, 14, 15, 16}) {
            SCOPED_TRACE(std::string(requests) + " at " + std::to_string(framesApart));
            // Settles the book in the state opposite to the first request, so that this request
            // has something to change. The same book serves for all combinations.
            requests.front() == '+' ? book.Hide() : book.Popup();
            RunSeconds(1);
            for (const char request : requests) {
                request == '+' ? book.Popup() : book.Hide();
                RunFrames(framesApart);
            }
            RunSeconds(1);
            const bool isUp = requests.back() == '+';
            EXPECT_FALSE(book.InTransition());
            EXPECT_EQ(book.IsShowingPopup(), isUp);
            EXPECT_EQ(NodeAt("Panel").IsActiveInScene(), isUp);
            EXPECT_EQ(At<Engine::Image>("Backdrop").IsEnabled(), isUp);
        }
    }
}

TEST_F(PopupBooks, OneThatIsDeactivatedWhileOpeningComesBackHiddenAndWorking) {
    Engine::Node& node = Spawn("template: templates/popup");
    auto& book = *node.Find<Tamsel::PopupBook>();
    // With 0 frames the node goes off before the opening has had a frame to run, with 5 after it
    // has begun.
    for (const int frames : {0, 5}) {
        book.Popup();
        RunFrames(frames);
        node.SetActive(false);
        node.SetActive(true);
        RunSeconds(1);
        EXPECT_FALSE(book.IsShowingPopup() || At<Engine::Image>("Backdrop").IsEnabled());
    }
    book.Popup();
    RunSeconds(1);
    EXPECT_TRUE(NodeAt("Panel").IsActiveInScene());
}

}  // namespace
