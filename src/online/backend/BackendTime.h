#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "online/backend/BackendAuth.h"

/// A clock that the device's setting cannot move: after the login it asks the backend for the time, drops an answer
/// that took too long, and runs the time it got on the fixed steps. Losing focus makes it stale until it asks again.
class BackendTime : public Engine::Component, public BackendAuth::LoginListener {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static void Describe(Engine::TypeBuilder<BackendTime>& type);

    void OnLogin() override { GetServerTime(); }
    void OnLoginFailed() override {}

    void GetServerTime();
    void OnServerTimeReceived(std::int64_t milliseconds);
    /// Logs an error when not synced, and answers all the same.
    TimePoint Now() const;
    /// `Now` in 100-nanosecond ticks since year 1 began.
    std::int64_t Ticks() const;
    bool IsSynced() const { return synced; }
    /// Takes a time as if it had been received. Nothing calls it.
    void SetUpTime(std::int64_t milliseconds);

    std::string time;
    bool synced = false;
    float requestDurationLimit = 3;
    int requestAttemptLimit = 5;
    /// Device seconds since 1970, when the last request went.
    double requestStartTime = 0;
    TimePoint currentTime{};
    /// Seconds run on the fixed steps since the last answer: their count times the step, never a sum of steps, which
    /// would drift by minutes over hours.
    double timeOffset = 0;
    int attempt = 0;

private:
    void WhenCreated() override;
    void WhenFocusChanged(bool hasFocus) override;
    void EachFixedStep() override;
    void Failed();

    std::int64_t stepsSinceAnswer = 0;
};
