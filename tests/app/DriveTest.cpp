/*
 * Plays short scripts against the real game and checks both what they do and how they fail. The
 * fixture lays an overlay over the game whose nodes are visible, covered, inactive, faded or off
 * to the side, so that each command meets the cases it has to tell apart. A script that fails
 * throws, and `FailureOf` turns that into text for the tests to compare.
 */
#include <gmock/gmock.h>

#include "engine/widgets/Button.h"
#include "support/GameTest.h"

using namespace Engine;
using testing::HasSubstr;

namespace {

/// The real game, with a small screen of the test's own over it.
class Scenarios : public GameTest {
protected:
    Scenarios() {
        // Switch lights Lamp when clicked. Lid, once active, is larger than Switch (500 against
        // 300) and takes the hits meant for it. Faded has alpha 0 and Away sits 2000 to the side,
        // two ways of being active and yet not on the screen.
        Content().Define("test/overlay", R"(
name: Overlay
Canvas: {}
children:
  - name: Switch
    Rect: {size: 300}
    Image: {hitTarget: true}
    Button: {onClick: [{target: ../Lamp, call: Node.SetActive, argument: true}]}
    children: [{name: Caption, RichText: {text: "Turn <color=#FF0000>it</color> on"}}]
  - {name: Lamp, active: false, Rect: {size: 100, position: [0, 400]}, Image: {}}
  - {name: Lid, active: false, Rect: {size: 500}, Image: {hitTarget: true}}
  - {name: Faded, CanvasGroup: {alpha: 0}, RichText: {text: Ghost}}
  - {name: Away, Rect: {size: 100, position: [2000, 0]}}
)");
        Instantiate(Content().Load<Node>("test/overlay"));
    }

    std::string FailureOf(const std::string& script) {
        try {
            Play(script);
        } catch (const std::exception& failure) {
            return failure.what();
        }
        // Matches no expected message, so a script that wrongly succeeds fails its test too.
        return "no failure";
    }
};

}  // namespace

TEST_F(Scenarios, ACoveredButtonCannotBePressed) {
    // The first tap lands on Lid and must leave Lamp dark. The same tap after Lid is gone lights
    // it, which shows that the cover alone made the difference. The button's text is matched
    // without its colour tags.
    Play(R"(set Overlay/Lid Node.active true
            tap "Turn it on"
            expect-not Overlay/Lamp
            call Overlay/Lid Node.SetActive false   # uncovered
            tap "Turn it on"
            expect Overlay/Lamp)");
}

TEST_F(Scenarios, ReadAndWriteThroughReflection) {
    // The "#" inside the quotes has to reach the label instead of starting a comment.
    Play("set Switch/Caption Label.text \"a: # b\"\nset Overlay/Lamp Image.fillAmount 0.25");

    EXPECT_EQ(Play("get Overlay/Lamp Image.fillAmount"), "0.25\n");
    EXPECT_THAT(Play("tree Overlay"), testing::AllOf(HasSubstr("[RichText \"a: # b\"]"), HasSubstr("Lamp (inactive)")));
}

TEST_F(Scenarios, AFailureNamesItsLineAndReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"juggle", "no such command"},
        {"hold Overlay/Switch", "hold TARGET SECONDS"},
        {"wait soon", "soon"},
        {"tap \"Turn it", "not closed"},
        {"expect Overlay/Lamp", "not on the screen"},
        {"expect \"Ghost\"", "not on the screen"},
        {"tap Overlay/Away", "not on the screen"},
        {"expect-not Overlay/Switch", "is on the screen"},
        // A misspelt name or text is on no screen ever: it fails rather than checks nothing.
        {"expect-not Overlay/Swich", "neither the scene nor the content knows it"},
        {"expect-not QuitPopup/Popup/Panl", "neither the scene nor the content knows it"},
        {"expect-not \"Turn it of\"", "neither the scene nor the content knows it"},
        {"expect-not \"*it of\"", "neither the scene nor the content knows it"},
        {"until Overlay/Lamp", "60 game seconds"},
        {"get Overlay/Lamp Image.watts", "no field 'watts'"},
        {"expect-value Overlay/Lamp Image.fillAmount 2", "it is 1"},
        {"expect-quit", "still running"},
        {"shot /dev/null/shot.png", "cannot be written"},
        {"pit 9", "a pit must be 0 to 5, not 9"},
        {"pit -1", "a pit must be 0 to 5, not -1"},
        {"duel 1 2 3", "needs 14 counts, and only 3 follow"},
        {"duel skill", "'skill' needs a value"},
        {"powerup 0 6", "not a store"},
    };
    for (const auto& [line, reason] : cases) {
        const std::string failure = FailureOf(std::string("# A comment.\n\n") + line);
        const std::string place = std::string("script:3: ") + line;
        // Has to stop the test on a mismatch, because the next line cuts the place off the front
        // of the message.
        ASSERT_THAT(failure, testing::StartsWith(place));
        EXPECT_THAT(failure.substr(place.size()), HasSubstr(reason));
    }
}

TEST_F(Scenarios, WhatIsNotOnTheScreenIsKnownByTheSceneOrTheContent) {
    // Hidden nodes and texts of the scene; a popup that no one opened, a row's entry and a file's name; a text of the
    // content, whole and by its end.
    Play(R"(expect-not Overlay/Lamp
            expect-not "Ghost"
            expect-not QuitPopup/Popup/Panel
            expect-not Shelf/Viewport/Content/Entry7
            expect-not Shelf/Viewport/Content/beanie/Buy
            expect-not "Do you want to leave Ulvaro?"
            expect-not "*leave Ulvaro?")");
}

TEST_F(Scenarios, AnExceptionInTheGameFailsTheLine) {
    At<Button>("Overlay/Switch").RunAfter(1, [] { throw std::runtime_error("snapped"); });

    EXPECT_THAT(FailureOf("wait 0.5\nwait 1"), testing::AllOf(HasSubstr("script:2:"), HasSubstr("snapped")));
}

TEST_F(Scenarios, ARestartBeginsANewRunLaterInTheDay) {
    const double before = Time::Wall();

    // The second line shows that the script goes on in the restarted game.
    Play("restart 3600\nexpect-not QuitPopup/Popup/Panel");

    // The five seconds of tolerance leave room for the time that the restart itself takes.
    EXPECT_NEAR(Time::Wall() - before, 3600, 5);
}
