/*
 * Checks who gets called, and when, once actions are attached to a Callback. Actions append
 * letters to one string, so both the order and any lost call can be seen.
 */
#include "ui/framework/Callback.h"

#include "support/EngineTest.h"

namespace {

using Tamsel::Callback;

class Callbacks : public EngineTest {
protected:
    Callback::Action Note(char letter) {
        return [this, letter] { heard += letter; };
    }

    std::string heard;
};

TEST_F(Callbacks, TheLastThenWinsAndTheConstantsKeepNothing) {
    const Callback root;
    root.Then(Note('a'));
    root.Then(Note('b'));
    root.Call();
    Callback::Instant.At(0).Then(Note('x')).Then(Note('c'));
    Callback::Null.Then(Note('y'));
    Callback::Instant.Call();
    Callback::Null.Call();
    EXPECT_EQ(heard, "bc");
}

TEST_F(Callbacks, AnActionMayReplaceItselfAndDropItsLastHandle) {
    std::optional<Callback> held = Callback();
    // The captured string lives inside the action, so reading it after the action has been
    // replaced and the handle dropped shows that the running action is kept alive until it
    // returns.
    held->Then([&, word = std::string(40, 'w')] {
        held->Then(nullptr);
        held.reset();
        heard = word;
    });
    held->Call();
    EXPECT_EQ(heard, std::string(40, 'w'));
}

TEST_F(Callbacks, AfterFiresLaterAndNotForAnOwnerThatIsGone) {
    Callback::After(0).Then(Note('a'));
    // The owner is a temporary that is gone when this statement ends, well before the callback is
    // due.
    Callback::After(0).Then(Engine::Tracked(), Note('x'));
    EXPECT_EQ(heard, "");
    RunFrames(2);
    EXPECT_EQ(heard, "a");
}

}  // namespace
