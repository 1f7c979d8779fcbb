/*
 * Checks when and on which thread Timer runs its callbacks, and how Poller repeats a test until it
 * holds, is stopped or runs out of attempts. Run and SavedRun return an id, which Extend and Abort
 * take to change that run later. Callbacks run as frames pass on the main thread, so each test
 * queues its work first, then runs frames and looks at the result.
 */
#include "foundation/core/Timer.h"

#include <gmock/gmock.h>

#include <set>
#include <thread>

#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "foundation/core/Poller.h"
#include "support/EngineTest.h"

namespace {

using Core::Poller;
using Core::Timer;
using testing::ElementsAre;
using Timers = EngineTest;

TEST_F(Timers, RunWaitsItsDelayAndThenEachExtension) {
    int runs = 0;
    const std::string id = Timer::Run([&] { ++runs; }, 0.2f);
    Timer::Extend(id, 0.2f);
    Timer::Extend(id, 0.1f);
    // The delay and both extensions add up: 0.2 + 0.2 + 0.1 = 0.5 s, which the 25th frame
    // completes.
    RunFrames(24);
    EXPECT_EQ(runs, 0);
    RunFrames(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(TakeLog(Engine::Log::Level::Error).at(0), "Extending " + id + " by 0.2");
}

TEST_F(Timers, SavedRunsKeepTheirOrderAndSurviveAThrowingOne) {
    std::vector<int> order;
    Timer::SavedRun([&] { order.push_back(1); });
    Timer::SavedRun([] { throw std::runtime_error("broken"); });
    Timer::SavedRun([&] { order.push_back(2); });
    RunFrames(1);
    // A saved run without a delay needs two frames, so nothing has run after the first.
    EXPECT_THAT(order, ElementsAre());
    RunFrames(1);
    EXPECT_THAT(order, ElementsAre(1, 2));
    EXPECT_THAT(TakeLog(Engine::Log::Level::Exception), ElementsAre("broken"));
}

TEST_F(Timers, AbortStopsARunAtAnyStage) {
    const auto never = [] { ADD_FAILURE(); };
    // The three runs are aborted at different stages: before a frame has seen it, while its delay
    // is running, and after an extension.
    Timer::Abort(Timer::SavedRun(never));
    const std::string started = Timer::SavedRun(never, 0.1f);
    const std::string extended = Timer::Run(never, 0);
    Timer::Extend(extended, 0.1f);
    RunFrames(2);
    Timer::Abort(started);
    Timer::Abort(extended);
    RunSeconds(1);
}

TEST_F(Timers, AChangeOfSceneDropsPendingRuns) {
    std::vector<int> ran;
    Timer::Run([&] { ran.push_back(1); }, 0);
    Timer::SavedRun([&] { ran.push_back(2); });
    // Drops 1 and 2, which were queued before it, whichever way they were queued; 3 comes after
    // the change and runs.
    LoadScene("children: [{name: Other}]");
    Timer::SavedRun([&] { ran.push_back(3); });
    RunFrames(3);
    EXPECT_THAT(ran, ElementsAre(3));
}

TEST_F(Timers, AWorkerMayQueueManyRunsBeforeATimerExists) {
    constexpr int kRuns = 25;
    Engine::Random::Seed(7);
    const float firstDraw = Engine::Random::Real();
    Engine::Random::Seed(7);
    std::set<std::string> ids;
    int runs = 0;
    std::thread([&] {
        for (int i = 0; i < kRuns; ++i) {
            ids.insert(Timer::SavedRun([&] { ++runs; }));
        }
    }).join();
    // The same seed gives the same first draw, so this holds only if making the 25 ids took no
    // number from this generator.
    EXPECT_EQ(Engine::Random::Real(), firstDraw);
    EXPECT_EQ(ids.size(), kRuns);
    RunFrames(2);
    EXPECT_EQ(runs, kRuns);
}

TEST_F(Timers, RunsFromSeveralThreadsAllArriveOnTheMainOne) {
    constexpr int kThreads = 4;
    constexpr int kRunsEach = 500;
    int arrived = 0;
    std::vector<std::jthread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRunsEach; ++i) {
                // IsCurrent adds 1 on the main thread and 0 elsewhere, so the full 4 * 500 = 2000
                // proves that no run was lost or ran on a worker. It also keeps the plain int free
                // of races.
                Timer::SavedRun([&] { arrived += Engine::MainThread::IsCurrent(); });
            }
        });
    }
    RunFrames(200);
    // Joins the workers, so that the last two frames can run whatever they queued late.
    threads.clear();
    RunFrames(2);
    EXPECT_EQ(arrived, kThreads * kRunsEach);
}

TEST_F(Timers, APollCallsBackOnceUnlessStoppedOrOutOfAttempts) {
    std::vector<std::string> heard;
    const auto note = [&](const char* word) { return [&heard, word] { heard.emplace_back(word); }; };
    int tests = 0;
    Poller::Poll([&] { return ++tests == 3; }, note("held"), 0.1f);
    Poller::StopPoll(Poller::Poll([] { return true; }, note("stopped"), 0.1f));
    Poller::Poll([] { return false; }, note("never"), 0.1f, 2, note("gave up"));
    // Poll does not test at once; the first test waits for the interval.
    EXPECT_EQ(tests, 0);
    RunSeconds(1);
    // Two failed attempts end before the third test holds, so "gave up" comes first. Its callback
    // then ends the other poll at 3 tests.
    EXPECT_THAT(heard, ElementsAre("gave up", "held"));
    EXPECT_EQ(tests, 3);
}

}  // namespace
