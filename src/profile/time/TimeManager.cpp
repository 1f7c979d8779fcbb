/*
 * Runs named countdowns on the fixed step and makes up for the time in which no steps ran. At
 * start-up that is the time of day less the last stamp in the player's record; when focus returns
 * it is how far the time of day gained on game time meanwhile. Both go through ResumeCounters,
 * which enlists the stored counters, takes off the seconds and renews the stamp. The player's
 * record must be provided before AfterInitialized runs.
 */
#include "profile/time/TimeManager.h"

#include <ctime>
#include <stdexcept>

#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/math/Scalar.h"
#include "engine/reflection/Reflect.h"

namespace {

constexpr std::int64_t kSecondsFromYear1To1970 = 62'135'596'800;

/// It grows only while the game stands still, which on a desktop it need not do for want of focus.
double WallClockLead() {
    return Engine::Time::Wall() - Engine::Time::Now();
}

}  // namespace

void TimeManager::Counter::Describe(Engine::TypeBuilder<Counter>& type) {
    type.Field("name", &Counter::name)
        .Property("remainingTime", &Counter::StoredTime, &Counter::SetStoredTime, Engine::Ticking{});
}

void TimeManager::Counter::StartCounter(int time) {
    remainingTime = time;
    counting = true;
}

void TimeManager::Counter::Stop() {
    counting = false;
    remainingTime = 0;
}

int TimeManager::Counter::RemainingTime() const {
    return Engine::RoundToInt(std::trunc(remainingTime));
}

// After StartCounter(3) the first step leaves a little less than 3, so listeners hear 2, then 1,
// then 0, and the finish about a second later.
void TimeManager::Counter::OnCounterUpdate() {
    if (!counting) {
        return;
    }
    const int before = RemainingTime();
    remainingTime -= Engine::Time::kFixedStep;
    if (const int after = RemainingTime(); after != before) {
        listeners.Trigger(&CounterListener::OnCounterUpdate, after);
    }
    // The counter is tested again because a listener may have stopped it just above. Stop comes
    // before the news of the finish, so that a listener can start the counter anew without having
    // it reset afterwards.
    if (counting && remainingTime <= 0) {
        Stop();
        listeners.Trigger(&CounterListener::OnCounterFinished);
    }
}

void TimeManager::Counter::SyncRemainingTime(std::int64_t elapsed) {
    const auto seconds = static_cast<double>(elapsed);
    unsyncedRemainingTime = remainingTime;
    remainingTime = std::max(0.0, remainingTime - seconds);
    elapsedTime = Engine::RoundToInt(seconds);
    // A counter fresh from a save is not counting, so one with time left is set going here and one
    // that ran out stays idle. A counter that was already counting goes on at 0 and reports its
    // finish at the next step.
    counting = counting || !IsCompleted();
}

ULVARO_REGISTER(TimeManager);

void TimeManager::Describe(Engine::TypeBuilder<TimeManager>& type) {
    type.Base<ManagerBase>();
}

std::int64_t TimeManager::GetTime() {
    const auto now = static_cast<std::time_t>(Engine::Time::Wall());
    std::tm local{};
    localtime_r(&now, &local);
    return kSecondsFromYear1To1970 + now + local.tm_gmtoff;
}

Engine::Ref<TimeManager::TimeKeeper> TimeManager::CurrentKeeper() {
    TimeKeeperSource* source = Engine::Provided<TimeKeeperSource>();
    if (source == nullptr) {
        throw std::logic_error("Nothing keeps the countdowns: there is no player's record");
    }
    return source->Keeper();
}

void TimeManager::AfterInitialized() {
    timeKeeper = CurrentKeeper();
    // The elapsed time is worked out before the call, which overwrites the stamp it is measured
    // from.
    ResumeCounters(GetElapsedTime());
}

// The record holds its counters by shared pointer, so a reference returned here stays good when
// the list grows.
TimeManager::Counter& TimeManager::GetCounter(std::string_view name) {
    auto& counters = timeKeeper->Counters();
    auto found = std::ranges::find(counters, name, &Counter::name);
    if (found == counters.end()) {
        found = counters.insert(found, std::make_shared<Counter>());
        (*found)->name = name;
    }
    AddCounterUpdateListener(**found);
    return **found;
}

std::int64_t TimeManager::GetTotalPlayTime() {
    CheckIfFirstOpenedTimeInitialized();
    return GetTime() - CurrentKeeper()->FirstOpenedTime();
}

void TimeManager::WhenFocusChanged(bool hasFocus) {
    if (hasFocus == counting) {
        return;
    }
    if (!hasFocus) {
        counting = false;
        leadAtFocusLoss = WallClockLead();
        return;
    }
    // If the lead was 100 seconds at the loss of focus and is 160 now, 60 were missed. If the game
    // ran on without focus, the lead has hardly changed and the steps already counted are not
    // taken off again.
    const std::int64_t missed = std::llround(WallClockLead() - leadAtFocusLoss);
    ResumeCounters(missed);
    if (missed != 0) {
        caughtUp.Trigger();
    }
}

void TimeManager::EachFixedStep() {
    updateListeners.Trigger(&CounterUpdateListener::OnCounterUpdate);
    // The stamp is renewed when the whole second of game time changes, not at every step. The next
    // start-up measures the time away from it.
    const auto second = static_cast<std::int64_t>(Engine::Time::Now());
    if (std::exchange(lTime, second) != second) {
        timeKeeper->LastUpdatedTime() = GetTime();
    }
}

void TimeManager::CheckIfFirstOpenedTimeInitialized() {
    if (std::int64_t& firstOpened = CurrentKeeper()->FirstOpenedTime(); firstOpened == 0) {
        firstOpened = GetTime();
    }
}

void TimeManager::ResumeCounters(std::int64_t elapsed) {
    for (const auto& counter : timeKeeper->Counters()) {
        AddCounterUpdateListener(*counter);
        counter->SyncRemainingTime(elapsed);
    }
    timeKeeper->LastUpdatedTime() = GetTime();
    counting = true;
}
