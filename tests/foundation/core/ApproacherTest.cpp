/*
 * Follows values that move towards a target step by step, smoothly, linearly or along a curve. The
 * first tests call the update themselves, so each step can be counted; the last lets a timer do it
 * while time is run.
 */
#include "foundation/core/Approacher.h"

#include <gmock/gmock.h>

#include "support/EngineTest.h"

namespace {

using namespace Core;
using testing::ElementsAre;
using Approachers = EngineTest;

TEST_F(Approachers, SmoothOneStopsWithinItsThresholdWithoutSnapping) {
    SmoothApproacher approacher;
    int step = 0;
    std::vector<int> events;
    // Each listener notes the current step. The start is noted at 1 and not at 0, so it is
    // announced by the first update rather than by the call that sets the target.
    approacher.ApproachStarted.Add(approacher, [&] { events.push_back(step); });
    approacher.IntValueUpdated.Add(approacher, [&](int) { events.push_back(step); });
    approacher.ApproachCompleted.Add(approacher, [&] { events.push_back(step); });
    approacher.Approach(1);
    for (step = 1; step < 40; ++step) {
        approacher.Update();
    }
    EXPECT_THAT(events, ElementsAre(1, 7, 23));
    // This equals 1 - 0.9^22, as if each step closed a tenth of the gap. The value passes one half
    // at step 7 (1 - 0.9^7 = 0.52), where the integer changes.
    EXPECT_NEAR(approacher.displayValue, 0.9015f, 1e-4);
}

TEST_F(Approachers, CapAndRateLimitAStepInEitherDirection) {
    SmoothApproacher smooth;
    smooth.speedCap = 0.03f;
    smooth.Approach(-1);
    smooth.Update();
    EXPECT_FLOAT_EQ(smooth.displayValue, -0.03f);

    LinearApproacher linear;
    linear.stepsPerSecond = 100;
    linear.Approach(-3);
    linear.Update();
    // At 100 per second a step of 2 means 0.02 seconds; the next would reach -4 but stops at the
    // target.
    EXPECT_FLOAT_EQ(linear.displayValue, -2);
    linear.Update();
    EXPECT_FLOAT_EQ(linear.displayValue, -3);
}

TEST_F(Approachers, TheTimerStepsOneUntilItIsDestroyed) {
    auto approacher = std::make_unique<CurvedApproacher>(true);
    // The owner outlives the approacher, so the silence at the end comes from destroying the
    // approacher and not from losing the listener.
    const Engine::Tracked owner;
    int updates = 0;
    approacher->FloatValueUpdated.Add(owner, [&](float) { ++updates; });
    approacher->Approach(10);
    RunSeconds(0.5f);
    EXPECT_NEAR(approacher->displayValue, 5, 1e-3);
    RunSeconds(0.6f);
    EXPECT_EQ(approacher->displayValue, 10);
    EXPECT_FALSE(approacher->IsApproaching());

    approacher->Approach(0);
    approacher.reset();
    updates = 0;
    RunFrames(5);
    EXPECT_EQ(updates, 0);
}

}  // namespace
