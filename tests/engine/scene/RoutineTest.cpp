/*
 * Starts coroutines on an `Actor` and reads its `count` to see how far each one got. A routine
 * runs at once up to its first wait, and the engine resumes it as frames pass. The tests cover the
 * kinds of wait, and what ends a routine: stopping it, deactivating or destroying its node, or an
 * exception.
 */
#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace {

using namespace Engine;

struct Actor : Component {
    Routine Count(Wait wait) {
        while (true) {
            ++count;
            co_await wait;
        }
    }

    Routine HideSelf() {
        co_await NextFrame();
        // Deactivation ends the routine for good, even though the node is active again one line
        // later. The code still runs on to the next wait, so `count` reaches 1 but not 2.
        GetNode().SetActive(false);
        GetNode().SetActive(true);
        ++count;
        co_await NextFrame();
        ++count;
    }

    Routine Fail() {
        co_await Seconds(0.1f);
        throw std::runtime_error("inner");
    }

    Routine CallFail() {
        ++count;
        co_await Fail();
        ++count;
    }

    void EachFixedStep() override {
        // The exchange clears the flag, so only the first fixed step starts a routine.
        if (std::exchange(countsFromStep, false)) {
            StartRoutine(Count(Seconds(0)));
        }
    }

    int count = 0;
    bool countsFromStep = false;
};

struct Routines : EngineTest {
    Actor& actor = Node::Create("Actor").Add<Actor>();
};

TEST_F(Routines, RunAtOnceAndThenAsTheirWaitsEnd) {
    // Each count includes the run at the start: waits of 0.1 s end twice within 0.2 s, giving 3,
    // and waits of one frame end ten times, giving 11. The count must not grow after `Stop`.
    const std::pair<Wait, int> cases[] = {
        {Seconds(0.1f), 3}, {UnscaledSeconds(0.2f), 2}, {NextFrame(), 11}, {NextFixedStep(), 11}, {EndOfFrame(), 11}};
    for (const auto& [wait, expected] : cases) {
        actor.count = 0;
        RoutineHandle handle = actor.StartRoutine(actor.Count(wait));
        EXPECT_EQ(actor.count, 1);
        RunSeconds(0.2f);
        handle.Stop();
        RunSeconds(0.2f);
        EXPECT_EQ(actor.count, expected);
    }
}

TEST_F(Routines, AZeroWaitFromAFixedStepEndsOnALaterFrame) {
    actor.countsFromStep = true;
    RunFrames();
    EXPECT_EQ(actor.count, 1);
    RunFrames();
    EXPECT_EQ(actor.count, 2);
}

TEST_F(Routines, OutliveDisablingButNotDeactivation) {
    const RoutineHandle handle = actor.StartRoutine(actor.Count(NextFrame()));
    actor.SetEnabled(false);
    EXPECT_TRUE(handle.IsRunning());
    actor.GetNode().SetActive(false);
    // A routine started on an inactive node does not run at all, so `count` keeps the 1 from the
    // first routine, which does not resume on reactivation.
    EXPECT_FALSE(actor.StartRoutine(actor.Count(NextFrame())).IsRunning());
    actor.GetNode().SetActive(true);
    RunFrames();
    EXPECT_EQ(actor.count, 1);
}

TEST_F(Routines, OneThatEndsItselfRunsOnToItsNextWait) {
    actor.StartRoutine(actor.HideSelf());
    RunFrames(5);
    EXPECT_EQ(actor.count, 1);

    bool ranOn = false;
    actor.RunAfter(0, [&] {
        // The callback destroys the node it belongs to and must still reach the next line, with
        // `actor` still readable there.
        DestroyNow(actor.GetNode());
        ranOn = actor.count == 1;
    });
    RunFrames(2);
    EXPECT_TRUE(ranOn);
}

TEST_F(Routines, AnInnerFailureEndsTheOuterOneAndIsLogged) {
    actor.StartRoutine(actor.CallFail());
    RunSeconds(1);
    EXPECT_EQ(actor.count, 1);
    EXPECT_THAT(TakeLog(Log::Level::Exception), testing::ElementsAre("inner"));
}

}  // namespace
