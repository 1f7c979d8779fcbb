/*
 * Keeps a clock set by the server: the time of the last accepted answer plus the fixed steps
 * counted since. An answer either sets the clock or counts as a failure, and failures ask again up
 * to a limit. Losing focus marks the clock as not synced; regaining it while logged in asks for a
 * new time.
 */
#include "online/backend/BackendTime.h"

#include "engine/base/Device.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/base/Time.h"
#include "engine/base/Tracked.h"
#include "engine/reflection/Reflect.h"
#include "online/backend/BackendManager.h"

ULVARO_REGISTER(BackendTime);

namespace {
/// Ticks of 100 ns from year 1 to 1970.
constexpr std::int64_t kTicksTo1970 = 621'355'968'000'000'000;
}  // namespace

void BackendTime::Describe(Engine::TypeBuilder<BackendTime>& type) {
    type.Field("time", &BackendTime::time, Engine::Transient{})
        .Field("synced", &BackendTime::synced, Engine::Transient{})
        .Field("requestDurationLimit", &BackendTime::requestDurationLimit)
        .Field("requestAttemptLimit", &BackendTime::requestAttemptLimit)
        .Field("timeOffset", &BackendTime::timeOffset, Engine::Transient{})
        .Field("attempt", &BackendTime::attempt, Engine::Transient{})
        .Method("GetServerTime", &BackendTime::GetServerTime);
}

void BackendTime::WhenCreated() {
    if (const auto manager = BackendManager::Instance()) {
        if (manager->Auth)
            manager->Auth->AddLoginListener(this);
    }
}

void BackendTime::GetServerTime() {
    requestStartTime = Engine::Time::Wall();
    Engine::BackendService* backend = Engine::Provided<Engine::BackendService>();
    if (!backend)
        return;
    backend->GetServerTime(Engine::TiedTo(*this, [this](const Engine::BackendResult<std::int64_t>& result) {
        if (result.Succeeded()) {
            OnServerTimeReceived(*result.value);
        } else {
            Failed();
        }
    }));
}

void BackendTime::OnServerTimeReceived(std::int64_t milliseconds) {
    const double duration = Engine::Time::Wall() - requestStartTime;
    // The server read its time at some unknown moment within the request, so a slow answer is
    // refused as too inexact.
    if (duration > requestDurationLimit)
        return Failed();
    SetUpTime(milliseconds);
}

void BackendTime::SetUpTime(std::int64_t milliseconds) {
    currentTime = TimePoint(std::chrono::milliseconds(milliseconds));
    // The count and the offset restart together, as both are measured from this answer.
    stepsSinceAnswer = 0;
    timeOffset = 0;
    synced = true;
}

void BackendTime::Failed() {
    ++attempt;
    // Asks again at once. With a limit of 3 and attempt at 0, the first two failures repeat the
    // request and the third ends it.
    if (attempt < requestAttemptLimit)
        GetServerTime();
}

BackendTime::TimePoint BackendTime::Now() const {
    // This only logs: the caller still gets a time, built on the last one set.
    if (!synced)
        Engine::Log::Error("Time retreived when server is not synced");
    return currentTime + std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(timeOffset));
}

std::int64_t BackendTime::Ticks() const {
    const auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(Now().time_since_epoch()).count();
    // One tick is 100 ns, so one second past 1970 adds 10,000,000.
    return kTicksTo1970 + since1970 / 100;
}

void BackendTime::WhenFocusChanged(bool hasFocus) {
    if (!hasFocus) {
        // The clock counts steps, not real time, so a stretch without steps would be missing from
        // it.
        synced = false;
        return;
    }
    const auto manager = BackendManager::Instance();
    if (manager && manager->Auth && manager->Auth->IsLoggedIn)
        GetServerTime();
}

void BackendTime::EachFixedStep() {
    ++stepsSinceAnswer;
    // Multiplying the count, rather than adding a step to the offset each time, keeps rounding
    // errors from piling up.
    timeOffset = static_cast<double>(stepsSinceAnswer) * Engine::Time::kFixedStep;
    // The test of synced keeps Now from logging an error at each step.
    if (Engine::Shared<Engine::Device>().isDevelopmentRun && synced) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
        time = Engine::Format("{} s since 1970 (UTC)", seconds);
    }
}
