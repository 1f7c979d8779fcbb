/*
 * Defers actions with coroutines on the main thread and passes frame and fixed-step events on to
 * listeners. A run lives as long as its id is in `runIds`, and its action runs only if the id is
 * still there when the wait ends. `Run` starts the wait at once, while `SavedRun` takes an id
 * under the lock and posts the rest to the main thread. Aborting a run just removes its id, which
 * the posted call or the waiting routine finds out later.
 */
#include "foundation/core/Timer.h"

#include <mutex>
#include <queue>
#include <unordered_set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/RandomChoice.h"

namespace Core {
namespace {

constexpr int kIdLength = 12;
constexpr std::size_t kReadyIds = 10;
constexpr int kMostExtensions = 100;

/// The ids of the pending runs. Other threads use it whether or not a timer exists, so it is not part of one.
class RunIds {
public:
    /// Main thread only, like `TopUp`, because it draws on the game's random source.
    std::string OpenDrawn() {
        const std::scoped_lock lock(mutex);
        return *activeIds.insert(RandomString(kIdLength)).first;
    }

    /// Takes an id that was drawn in advance, or numbers one when those have run out.
    std::string OpenReady() {
        const std::scoped_lock lock(mutex);
        if (randoms.empty()) {
            // Counting needs no random source, so it works on any thread. The first such id is
            // "000000000001".
            randoms.push(Engine::Format("{:0{}}", ++numberedCount, kIdLength));
        }
        std::string id = std::move(randoms.front());
        randoms.pop();
        activeIds.insert(id);
        return id;
    }

    // Refills what `OpenReady` has used up and marks that a timer exists. It is repeated at each
    // fixed step because other threads cannot draw ids themselves.
    void TopUp() {
        const std::scoped_lock lock(mutex);
        hasTimer = true;
        while (randoms.size() < kReadyIds) {
            randoms.push(RandomString(kIdLength));
        }
    }

    bool HasTimer() const {
        const std::scoped_lock lock(mutex);
        return hasTimer;
    }

    bool IsOpen(const std::string& id) const {
        const std::scoped_lock lock(mutex);
        return activeIds.contains(id);
    }

    /// Whether it was still open.
    bool Close(const std::string& id) {
        const std::scoped_lock lock(mutex);
        return activeIds.erase(id) > 0;
    }

    // Closes every pending run at once. `numberedCount` goes on, so that a number given out before
    // is not given out again.
    void Clear() {
        const std::scoped_lock lock(mutex);
        activeIds.clear();
        randoms = {};
        hasTimer = false;
    }

private:
    mutable std::mutex mutex;
    std::unordered_set<std::string> activeIds;
    std::queue<std::string> randoms;
    std::uint64_t numberedCount = 0;
    bool hasTimer = false;
};

RunIds runIds;
Engine::Ref<Timer> instance;

}  // namespace

ULVARO_REGISTER(Timer);

void Timer::Describe(Engine::TypeBuilder<Timer>& /*type*/) {}

Engine::Ref<Timer> Timer::Instance() {
    // `WhenCreated` sets `instance`, so it must have run by the time `Add` returns.
    if (!instance) {
        Engine::Node::Create("Timer").Add<Timer>();
    }
    return instance;
}

std::string Timer::Run(Action action, float delay) {
    Timer& timer = *Instance();
    std::string id = runIds.OpenDrawn();
    timer.StartRoutine(timer.WaitAndRun({id, std::move(action), delay}));
    return id;
}

std::string Timer::SavedRun(Action action, float delay) {
    if (Engine::MainThread::IsCurrent()) {
        Instance();  // So that a change of scene before the next step drops the run.
    } else if (!runIds.HasTimer()) {
        Engine::Log::Info("Generating from non main thread");
    }
    std::string id = runIds.OpenReady();
    Engine::MainThread::Post([run = RunAction{id, std::move(action), delay}] {
        // The run may have been aborted, or the timer destroyed, between the post and this call.
        if (runIds.IsOpen(run.id)) {
            Timer& timer = *Instance();
            timer.StartRoutine(timer.WaitAndRun(run));
        }
    });
    return id;
}

void Timer::Extend(const std::string& id, float delay) {
    if (!id.empty()) {
        Engine::Log::Error(Engine::Format("Extending {} by {}", id, delay));
        Instance()->extensions.AddTo(id, delay);
    }
}

void Timer::Abort(const std::string& id) {
    // The waiting routine is not stopped. It finds the id closed when it wakes, and skips the
    // action.
    runIds.Close(id);
}

void Timer::WhenCreated() {
    // A second timer withdraws. `instance` stays with the first, so the second one's
    // `WhenDestroyed` leaves the ids alone.
    if (instance) {
        SetEnabled(false);
        Engine::Destroy(this);
        return;
    }
    instance = this;
    runIds.TopUp();
}

void Timer::WhenDestroyed() {
    if (instance == this) {
        runIds.Clear();
    }
}

void Timer::EachFixedStep() {
    runIds.TopUp();
    fixedUpdateListeners.Trigger([](auto& listener) { Engine::Guarded([&] { listener.OnFixedUpdate(); }); });
}

void Timer::EachFrame() {
    updateListeners.Trigger([](auto& listener) { Engine::Guarded([&] { listener.OnUpdate(); }); });
}

// Takes the run by value, because the coroutine outlives the call and a reference to the caller's
// temporary would dangle.
Engine::Routine Timer::WaitAndRun(RunAction run) {
    co_await Engine::Seconds(run.time);
    // Extensions are waited for one after another: a run of 2 seconds that is extended by 3
    // meanwhile acts after 5. After `kMostExtensions` rounds it acts even if more are waiting.
    for (int round = 0; round < kMostExtensions && runIds.IsOpen(run.id) && extensions.ContainsKey(run.id); ++round) {
        const float wait = extensions[run.id].front();
        extensions.RemoveFromAt(run.id, 0);
        co_await Engine::Seconds(wait);
    }
    // `Close` tests and removes the id under one lock, and has released it before the action
    // starts, so the action may call `Run` itself.
    if (runIds.Close(run.id) && run.action) {
        run.action();
    }
}

}  // namespace Core
