/*
 * Queues work from any thread under a mutex and runs it in batches on the thread that calls
 * RunPosted.
 */
#include "engine/base/MainThread.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace Engine::MainThread {
namespace {

using Jobs = std::vector<std::function<void()>>;

// Not `Shared`, which other threads may not touch.
std::atomic<std::thread::id> mainId;
std::mutex mutex;
Jobs posted;

Jobs TakePosted() {
    const std::scoped_lock lock(mutex);
    // The queue is emptied under the lock but run outside it, so a job may itself call Post; what
    // it adds waits for the next batch.
    return std::exchange(posted, {});
}

}  // namespace

bool IsCurrent() {
    return mainId == std::this_thread::get_id();
}

void Post(std::function<void()> work) {
    const std::scoped_lock lock(mutex);
    posted.push_back(std::move(work));
}

void Reset() {
    mainId = std::this_thread::get_id();
    TakePosted();
}

void RunPosted() {
    for (const auto& work : TakePosted()) {
        Guarded(work);
    }
}

}  // namespace Engine::MainThread
