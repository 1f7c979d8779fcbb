#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Signal.h"
#include "foundation/core/Manager.h"

/// Keeps named countdowns that go on while the game is closed. They tick on the fixed step, are stored with the
/// player's record, and are caught up with the time of day at start-up and whenever focus returns.
class TimeManager : public Manager<TimeManager> {
public:
    struct CounterUpdateListener {
        virtual ~CounterUpdateListener() = default;
        virtual void OnCounterUpdate() = 0;
    };

    /// One countdown. Only its name and its remaining time are stored.
    class Counter : public Engine::Tracked, public CounterUpdateListener {
    public:
        struct CounterListener {
            virtual ~CounterListener() = default;
            /// Once for each whole second, with 0 as the last one begins.
            virtual void OnCounterUpdate(int time) = 0;
            /// Not for a countdown that ran out while the game was closed.
            virtual void OnCounterFinished() = 0;
        };

        static void Describe(Engine::TypeBuilder<Counter>& type);

        void StartCounter(int time);
        void AddTime(int time) { remainingTime += time; }
        void Pause() { counting = false; }
        void Stop();
        /// In whole seconds.
        int RemainingTime() const;
        bool IsCompleted() const { return remainingTime == 0; }
        /// The seconds of the last catch-up, handed out once.
        int RetrieveElapsedTime() { return std::exchange(elapsedTime, 0); }

        void AddCounterListener(Engine::Ref<CounterListener> listener) { listeners.Add(listener); }
        void RemoveCounterListener(Engine::Ref<CounterListener> listener) { listeners.Remove(listener); }

        void OnCounterUpdate() override;
        /// Takes off the seconds spent away. A clock that was set back lengthens the countdown.
        void SyncRemainingTime(std::int64_t elapsed);

        std::string name;
        /// A double, because a float cannot take a fixed step off many hours. It is stored as a float.
        double remainingTime = 0;
        /// What was left before the last catch-up.
        double unsyncedRemainingTime = 0;
        int elapsedTime = 0;
        bool counting = false;

    private:
        float StoredTime() const { return static_cast<float>(remainingTime); }
        void SetStoredTime(float time) { remainingTime = time; }

        Engine::Listeners<CounterListener> listeners;
    };

    /// Where the countdowns are stored.
    struct TimeKeeper {
        virtual ~TimeKeeper() = default;
        virtual std::int64_t& LastUpdatedTime() = 0;
        virtual std::int64_t& FirstOpenedTime() = 0;
        virtual std::vector<std::shared_ptr<Counter>>& Counters() = 0;
    };

    /// Gives the record that keeps the countdowns, which is the local player's. The player's manager provides it.
    struct TimeKeeperSource {
        virtual ~TimeKeeperSource() = default;
        virtual Engine::Ref<TimeKeeper> Keeper() = 0;
    };

    static void Describe(Engine::TypeBuilder<TimeManager>& type);
    /// The local time of day, in whole seconds since year 1 began.
    static std::int64_t GetTime();

    void AfterInitialized() override;

    /// A name that is new gets an idle counter. Not before the managers are initialised.
    Counter& GetCounter(std::string_view name);
    std::int64_t GetElapsedTime() const { return GetTime() - timeKeeper->LastUpdatedTime(); }
    /// The seconds since the game was first opened, played or not.
    std::int64_t GetTotalPlayTime();

    void AddCounterUpdateListener(Engine::Ref<CounterUpdateListener> listener) { updateListeners.Add(listener); }
    void RemoveCounterUpdateListener(Engine::Ref<CounterUpdateListener> listener) { updateListeners.Remove(listener); }

    /// Focus has returned, and the counters were caught up with time that they had missed.
    Engine::Signal<> caughtUp;

private:
    void WhenStarted() override { CheckIfFirstOpenedTimeInitialized(); }
    void WhenFocusChanged(bool hasFocus) override;
    void EachFixedStep() override;

    void CheckIfFirstOpenedTimeInitialized();
    static Engine::Ref<TimeKeeper> CurrentKeeper();
    void ResumeCounters(std::int64_t elapsed);

    Engine::Listeners<CounterUpdateListener> updateListeners;
    Engine::Ref<TimeKeeper> timeKeeper;
    bool counting = false;
    std::int64_t lTime = 0;
    /// How far the time of day was ahead of game time when focus was lost.
    double leadAtFocusLoss = 0;
};
