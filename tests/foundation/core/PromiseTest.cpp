/*
 * Checks how promises hand values and failures to callbacks: which callback is chosen, when it
 * runs and on which thread. Call and CallException may come from worker threads, but the callbacks
 * wait for frames on the main thread, so tests run frames before they look at what was heard. Pass
 * links a promise to another one, whose handlers then serve the failures that the first has no
 * handler for.
 */
#include "foundation/core/Promise.h"

#include <gmock/gmock.h>

#include <thread>

#include "engine/base/MainThread.h"
#include "support/EngineTest.h"

namespace {

using namespace Core::Net;
using testing::ElementsAre;

class Promises : public EngineTest {
protected:
    // The handler captures the fixture, so it must not be called once the test has ended. It fits
    // Then as well as Catch, because both hand over a string here.
    Handler::FailureHandler Note(const std::string& who) {
        return [this, who](const std::string& text) {
            EXPECT_TRUE(Engine::MainThread::IsCurrent());
            heard.push_back(who + " " + text);
        };
    }

    std::vector<std::string> heard;
};

TEST_F(Promises, TheLastCallbackSetBeforeDeliveryGetsTheValue) {
    const Promise<std::string> promise;
    promise.Then(Note("first"));
    promise.Call("value");
    promise.Then(Note("second"));
    RunFrames(2);
    promise.Then(Note("late"));
    RunFrames(2);
    // "first" was replaced before a frame delivered the value, and "late" came after the delivery,
    // so neither hears it.
    EXPECT_THAT(heard, ElementsAre("second value"));
}

TEST_F(Promises, AnInstantOneAnswersEveryThenAtOnce) {
    const auto promise = Promise<int, int>::Instant(2, 3);
    int total = 0;
    promise.Then([&](int a, int b) { total += a * b; });
    promise.Then([&](int a, int b) { total += a + b; });
    // 2 * 3 + (2 + 3) = 11, with no frame run: the second Then adds a call and does not replace
    // the first.
    EXPECT_EQ(total, 11);
}

TEST_F(Promises, AFailureGoesToTheNearestHandlerOfItsConditionOrTheLastCatchAll) {
    const Promise<> a, b, c;
    a.Pass(b).Catch("NEAR", Note("a")).Catch(Note("a all"));
    b.Pass(c).Catch("NEAR", Note("b")).Catch("FAR", Note("b"));
    c.Catch(Note("c all"));
    a.CallException("NEAR");
    a.CallException("FAR", "why");
    a.CallException("OTHER");
    RunFrames(2);
    // NEAR has handlers on a and b, and a is nearer. FAR passes over a's catch-all to reach its
    // own handler on b. OTHER has none, so it goes to the catch-all at the end of the chain, not
    // to a's.
    EXPECT_THAT(heard, ElementsAre("a NEAR: ", "b FAR: why", "c all OTHER: "));
    EXPECT_EQ(TakeLog(Engine::Log::Level::Error).at(1), "Promise failed to return: FAR, why");
}

TEST_F(Promises, AnInstantExceptionWaitsForAHandlerAndArrivesOnce) {
    const auto promise = Handler::InstantException<Promise<int>>("OFFLINE");
    RunFrames(5);
    promise.Catch(Note("all"));
    // Set after the catch-all but before the next frame, so the handler for the exact condition
    // still wins.
    promise.Catch("OFFLINE", Note("own"));
    EXPECT_THAT(heard, ElementsAre());
    RunFrames(5);
    promise.Catch(Note("late"));
    RunFrames(5);
    EXPECT_THAT(heard, ElementsAre("own OFFLINE: "));
}

TEST_F(Promises, ATaskResolvesOrFailsItsPromise) {
    const auto where = [] { return std::string(Engine::MainThread::IsCurrent() ? "main" : "worker"); };
    ToPromise(Engine::RunTask(where)).Then(Note("ran on"));
    ToPromise(Engine::RunTask([] { throw std::runtime_error("cut off"); }))
        .Then([] { ADD_FAILURE(); })
        .Catch(Note("caught"));
    Engine::WaitForTasks();
    RunFrames(2);
    // The task runs on a worker while Note runs on the main thread. What a task throws becomes the
    // condition NO_CONNECTION with the exception's text.
    EXPECT_THAT(heard, ElementsAre("ran on worker", "caught NO_CONNECTION: cut off"));
}

TEST_F(Promises, ThreadsMayCompleteThemWhileHandlersAreAttached) {
    constexpr int kThreads = 3;
    constexpr int kRounds = 200;
    const Promise<int> inner;
    const Promise<> outer;
    // A plain int is enough, as the callbacks that add to it run on the main thread while the
    // workers only call.
    int total = 0;
    inner.Pass(outer).Then([&](int value) { total += value; });
    outer.Catch(Note("all"));
    std::vector<std::jthread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                inner.Call(1);
                inner.CallException(std::to_string(i));
            }
        });
    }
    for (int i = 0; i < kRounds; ++i) {
        inner.Pass(outer).Catch(std::to_string(i), Note("own"));
        RunFrames();
    }
    // Destroying a jthread joins it, so all calls have been made before the last frames deliver
    // them.
    threads.clear();
    RunFrames(2);
    EXPECT_EQ(total, kThreads * kRounds);
    // 3 * 200 = 600 failures. Timing decides whether "own" or "all" hears one, so only the number
    // is fixed: none lost, none heard twice.
    EXPECT_EQ(heard.size(), kThreads * kRounds);
}

}  // namespace
