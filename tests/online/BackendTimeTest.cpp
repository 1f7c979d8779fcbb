/*
 * Checks that the backend clock follows game time closely. Each test spawns a node with the clock
 * component, gives it a server answer in milliseconds, lets the engine run on its steps and
 * compares the clock's reading with that answer plus the time run.
 */
#include <chrono>

#include "online/backend/BackendTime.h"
#include "support/EngineTest.h"

namespace {

class BackendTimeTest : public EngineTest {};

std::int64_t MillisecondsOf(BackendTime::TimePoint point) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count();
}

}  // namespace

// A clock that added each step to a float was 54 s behind after three hours and 307 s after six.
TEST_F(BackendTimeTest, RunsOnTheFixedStepsWithoutDriftingOverSixHours) {
    auto& clock = *Spawn("name: Time\nBackendTime: {}").Find<BackendTime>();
    constexpr std::int64_t kAnswer = 1'735'992'000'000;  // 2025-01-04 12:00 UTC
    clock.SetUpTime(kAnswer);
    for (const std::int64_t hours : {1, 3, 6}) {
        // The runs add up: 3600 s, then 7200 s more to reach hour 3, then 10800 s more to reach
        // hour 6.
        RunSeconds(static_cast<float>(hours == 1 ? 3600 : hours == 3 ? 7200 : 10800));
        const std::int64_t due = kAnswer + hours * 3'600'000;
        EXPECT_NEAR(static_cast<double>(MillisecondsOf(clock.Now())), static_cast<double>(due), 1000.0)
            << "after " << hours << " h";
    }
    EXPECT_TRUE(TakeLog(Engine::Log::Level::Error).empty());
    // A new answer starts the count again.
    clock.SetUpTime(kAnswer);
    RunSeconds(1);
    EXPECT_NEAR(static_cast<double>(MillisecondsOf(clock.Now())), static_cast<double>(kAnswer + 1000), 30.0);
}

TEST_F(BackendTimeTest, ReadWhileUnsyncedLogsTheErrorAndStillAnswers) {
    auto& clock = *Spawn("name: Time\nBackendTime: {}").Find<BackendTime>();
    clock.SetUpTime(86'400'000);
    // Cleared after SetUpTime, so the clock has a time to count from but counts as unsynced when
    // read.
    clock.synced = false;
    RunSeconds(2);
    EXPECT_NEAR(static_cast<double>(MillisecondsOf(clock.Now())), 86'402'000.0, 30.0);
    const std::vector<std::string> errors = TakeLog(Engine::Log::Level::Error);
    // Now() was read once above, so one error is due.
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_EQ(errors.front(), "Time retreived when server is not synced");
}
