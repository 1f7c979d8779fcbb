/*
 * Carries work from any thread to the main one and runs it after a delay. SavedRun puts an action
 * in the shared queue under a fresh id, EachFixedStep takes one entry a step, and Runner waits out
 * its time and calls it; Run skips the queue and starts Runner directly. An id stays in the open
 * set from its creation until its run starts or is aborted, and that set alone decides whether a
 * waiting run may still go ahead. The queue has its own mutex and lives outside the component, so
 * other threads never touch the manager itself.
 */
#include "online/plexo/PlexoManager.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <queue>
#include <random>
#include <unordered_set>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "foundation/core/RandomChoice.h"

namespace {

constexpr int kIdLength = 12;
constexpr std::size_t kReadyIds = 10;
constexpr int kMostAdditions = 100;
constexpr int kMostExtensions = 100;

/// An id drawn off the main thread, where the game's random source may not be touched.
std::string DrawnHere() {
    static constexpr std::string_view kLetters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    thread_local std::mt19937_64 random{std::random_device{}()};
    // Both bounds are inclusive, so 0 to 61 covers the 62 letters.
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    std::string id;
    for (int i = 0; i < kIdLength; ++i)
        id += kLetters[pick(random)];
    return id;
}

/// What other threads share with the manager: the ready ids, the queued runs and the open ids. It is no part of the
/// manager, because a run may be queued before one exists.
class Queue {
public:
    std::string Save(PlexoManager::Action action, float time) {
        const std::scoped_lock lock(mutex);
        std::string id;
        // The empty id forces the first draw. Ready ids were not checked when they were made, so
        // one that is already open is discarded here and another drawn.
        while (id.empty() || activeIds.contains(id)) {
            if (!randoms.empty()) {
                id = std::move(randoms.front());
                randoms.pop();
            } else {
                id = DrawnHere();
            }
        }
        activeIds.insert(id);
        actions.push_back({id, std::move(action), time});
        return id;
    }

    /// Main thread only, since it draws on the game's random source.
    std::string Open() {
        const std::scoped_lock lock(mutex);
        std::string id = Core::RandomString(kIdLength);
        activeIds.insert(id);
        return id;
    }

    void TopUp() {
        const std::scoped_lock lock(mutex);
        for (int added = 0; randoms.size() < kReadyIds && added < kMostAdditions; ++added)
            randoms.push(Core::RandomString(kIdLength));
    }

    std::optional<PlexoManager::RunAction> Next() {
        const std::scoped_lock lock(mutex);
        if (actions.empty())
            return std::nullopt;
        // The run is moved out and called later by Runner, outside the lock; an action may
        // therefore queue or abort runs itself without deadlocking on this mutex.
        PlexoManager::RunAction run = std::move(actions.front());
        actions.pop_front();
        return run;
    }

    bool IsOpen(const std::string& id) const {
        const std::scoped_lock lock(mutex);
        return activeIds.contains(id);
    }

    bool Close(const std::string& id) {
        const std::scoped_lock lock(mutex);
        return activeIds.erase(id) > 0;
    }

    /// Closes the id and drops its queued runs; gives whether it was open.
    bool Abort(const std::string& id) {
        const std::scoped_lock lock(mutex);
        // A run still queued is removed here. One already waiting in Runner is no longer in the
        // deque, and stops when it finds its id closed.
        std::erase_if(actions, [&](const PlexoManager::RunAction& run) { return run.id == id; });
        return activeIds.erase(id) > 0;
    }

    void Clear() {
        const std::scoped_lock lock(mutex);
        actions.clear();
        // Closing the ids also silences runs that are already waiting, not only the queued ones.
        activeIds.clear();
        randoms = {};
    }

private:
    mutable std::mutex mutex;
    std::deque<PlexoManager::RunAction> actions;
    std::unordered_set<std::string> activeIds;
    std::queue<std::string> randoms;
};

Queue queue;
Engine::Ref<PlexoManager> instance;

struct AppId {
    std::string value;
};

/// Drops what is left in the queue when the run ends, so that a new run begins clean.
struct EndOfRun {
    EndOfRun() = default;
    EndOfRun(const EndOfRun&) = delete;
    EndOfRun& operator=(const EndOfRun&) = delete;
    ~EndOfRun() { queue.Clear(); }
};

}  // namespace

ULVARO_REGISTER(PlexoManager);

void PlexoManager::Describe(Engine::TypeBuilder<PlexoManager>& type) {
    type.Field("syncWarningTimeout", &PlexoManager::syncWarningTimeout, Engine::AtLeast{0})
        .Field("syncExpiryTimeout", &PlexoManager::syncExpiryTimeout, Engine::AtLeast{0})
        .Field("roomExpiryTime", &PlexoManager::roomExpiryTime, Engine::AtLeast{0})
        .Field("testSingularIndex", &PlexoManager::testSingularIndex, Engine::AtLeast{-1});
}

Engine::Ref<PlexoManager> PlexoManager::Instance() {
    CheckInstance();
    return instance;
}

void PlexoManager::CheckInstance() {
    if (instance)
        return;
    // Asking for the shared object brings it into being, so that its destructor can clear the
    // queue later.
    Engine::Shared<EndOfRun>();
    Engine::Node& node = Engine::Node::Create("Plexo Manager");
    Engine::Scene::KeepAcrossLoads(node);
    node.Add<PlexoManager>();
}

const std::string& PlexoManager::RealtimeAppId() {
    return Engine::Shared<AppId>().value;
}

void PlexoManager::SetRealtimeAppId(std::string appId) {
    Engine::Shared<AppId>().value = std::move(appId);
}

std::string PlexoManager::SavedRun(Action action, float time) {
    // On the main thread a manager is made where there is none, so that the run starts; another thread only queues.
    if (Engine::MainThread::IsCurrent())
        CheckInstance();
    return queue.Save(std::move(action), time);
}

std::string PlexoManager::Run(Action action, float time) {
    PlexoManager& manager = *Instance();
    std::string id = queue.Open();
    // The id is opened before the routine starts, since Runner gives up on an id that is not open.
    manager.StartRoutine(manager.Runner(std::move(action), time, id));
    return id;
}

void PlexoManager::Abort(const std::string& id) {
    const bool wasOpen = queue.Abort(id);
    Engine::Log::Info(Engine::Format("Abort effective: {}", wasOpen));
}

void PlexoManager::Extend(const std::string& id, float time) {
    if (id.empty())
        return;
    Engine::Log::Error(Engine::Format("Extending {} by {}", id, time));
    Instance()->extensions.AddTo(id, time);
}

void PlexoManager::WhenCreated() {
    queue.TopUp();
    instance = this;
}

void PlexoManager::WhenDestroyed() {
    // A manager that is no longer the current one must leave the queue alone, as its entries now
    // belong to its successor.
    if (instance == this) {
        instance = nullptr;
        queue.Clear();
    }
}

void PlexoManager::EachFixedStep() {
    queue.TopUp();
    if (instance != this)
        return;
    // The delay counts from this step, not from SavedRun. Of three runs queued together with time
    // 0, the third is taken two fixed steps after the first.
    if (std::optional<RunAction> run = queue.Next())
        StartRoutine(Runner(std::move(run->action), run->time, std::move(run->id)));
}

Engine::Routine PlexoManager::Runner(Action action, float time, std::string id) {
    co_await Engine::Seconds(time);
    if (!queue.IsOpen(id))
        co_return;
    // Extensions are waited out one by one in the order added: a run of 5 seconds extended by 3
    // and then 2 waits 10 in all. One added during a wait is still picked up, up to 100 per run.
    for (int round = 0; round < kMostExtensions && extensions.ContainsKey(id); ++round) {
        const float wait = extensions[id].front();
        extensions.RemoveFromAt(id, 0);
        co_await Engine::Seconds(wait);
        // Every wait gives others a chance to abort, so the id is checked again after each.
        if (!queue.IsOpen(id))
            co_return;
    }
    // Closing comes before the call and succeeds only once, so an Abort from inside the action
    // finds nothing open. An empty action still closes its id.
    if (queue.Close(id) && action)
        Engine::Guarded(action);
}
