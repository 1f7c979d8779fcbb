#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "engine/Runtime.h"
#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "engine/base/Task.h"
#include "online/analytics/Analytics.h"
#include "online/analytics/AnalyticsV2Events.h"
#include "platform/AnalyticsFiles.h"
#include "support/TemporaryFolder.h"

using namespace Engine;

namespace {

/// The hub open, with the analytics files of a fresh folder behind it.
struct OpenHub {
    explicit OpenHub(bool withFiles = true) : runtime(InstalledFolder() + "/assets") {
        if (withFiles) {
            Provide<AnalyticsSinks>(std::make_shared<Platform::AnalyticsFiles>(folder.Path() + "/analytics"));
        }
        Analytics::MarkInitialized();
    }
    ~OpenHub() { WaitForTasks(); }

    TemporaryFolder folder;
    Runtime runtime;
};

/// A v1 "Spend" and a v2 "levelFinished": between them, every service but the backend.
void LogBoth(int i) {
    Analytics::SpendEventParameters spend;
    spend.itemType = "Ware";
    spend.itemGroup = "Powerups";
    spend.item = "Bomb";
    spend.spentAmount = Analytics::AmountText(150 + i % 7);
    spend.spentCurrency = "coin";
    Analytics::LogEvent(Analytics::Spend, spend);
    AnalyticsV2Events::LevelFinishedEvent finished;
    finished.id = "js852s7E4y";
    finished.level = 3;
    finished.challenge_pins_obtained = 1;
    finished.coins_obtained = 55;
    finished.powerups = {Analytics::Map{{"id", Analytics::Value("Bomb")}, {"quantity", Analytics::Value(2)}}};
    finished.challenge_pins_spent = 1;
    finished.result = "Win";
    finished.duration = 14.84F;
    finished.score = "Three";
    Analytics::LogEvent(AnalyticsV2Events::LevelFinishedEvent::eventName, finished, Analytics::kV2);
}

/// One event handed to every service that its mask names, on the main thread: the time of the fan-out, per event.
void AnalyticsFanOut(benchmark::State& state) {
    OpenHub hub;
    int i = 0;
    for (auto _ : state) {
        LogBoth(i++);
    }
    state.SetItemsProcessed(2 * state.iterations());
    state.counters["us_per_event"] = benchmark::Counter(static_cast<double>(2 * state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(AnalyticsFanOut)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

/// The processor time of this thread, in ms.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

/// How often this thread has given up its processor to wait: for a lock, say.
long Waits() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

/// A million events in a row, while the worker writes the files: the longest that one event held the main thread on
/// the clock, and the most processor time that one took. `waits` counts the times that the main thread went to sleep
/// in them; an event longer on the clock than in processor time, with no wait, is one whose thread the machine put
/// aside for another.
void AnalyticsMillionEvents(benchmark::State& state) {
    for (auto _ : state) {
        OpenHub hub(state.range(0) != 0);
        double longest = 0;
        double longestProcessor = 0;
        int overOne = 0;
        const long waitsBefore = Waits();
        for (int i = 0; i < 500'000; ++i) {
            const double processorStart = ThreadMilliseconds();
            const auto start = std::chrono::steady_clock::now();
            LogBoth(i);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            longestProcessor = std::max(longestProcessor, ThreadMilliseconds() - processorStart);
            longest = std::max(longest, took.count());
            overOne += took.count() > 1 ? 1 : 0;
        }
        state.counters["waits"] = static_cast<double>(Waits() - waitsBefore);
        state.counters["longest_ms"] = longest;
        state.counters["longest_cpu_ms"] = longestProcessor;
        state.counters["over_1ms"] = overOne;
        // What the worker still had to write when the last event was handed over.
        const auto start = std::chrono::steady_clock::now();
        WaitForTasks();
        state.counters["drain_ms"] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetItemsProcessed(1'000'000 * state.iterations());
}
// With the files, and beside it the same events converted for services that no file takes: the stalls that the machine
// itself makes.
BENCHMARK(AnalyticsMillionEvents)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
