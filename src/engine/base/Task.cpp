#include "engine/base/Task.h"

#include <condition_variable>
#include <future>
#include <mutex>
#include <queue>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Shared.h"

namespace Engine {
namespace {

/// A thread that does jobs in order, and finishes them all before it is destroyed.
class Worker {
public:
    ~Worker() {
        Add(nullptr);
        thread.join();
    }

    /// An empty job ends the thread.
    void Add(std::function<void()> job) {
        const std::scoped_lock lock(mutex);
        jobs.push(std::move(job));
        hasJob.notify_one();
    }

private:
    std::function<void()> Take() {
        std::unique_lock lock(mutex);
        hasJob.wait(lock, [this] { return !jobs.empty(); });
        std::function<void()> job = std::move(jobs.front());
        jobs.pop();
        return job;
    }

    void Work() {
        while (const std::function<void()> job = Take()) {
            Guarded(job);
        }
    }

    std::mutex mutex;
    std::condition_variable hasJob;
    std::queue<std::function<void()>> jobs;
    std::thread thread{&Worker::Work, this};
};

}  // namespace

void Detail::RunOnWorker(std::function<void()> job) {
    Shared<Worker>().Add(std::move(job));
}

void WaitForTasks() {
    if (Worker* worker = Provided<Worker>()) {
        const auto reached = std::make_shared<std::promise<void>>();
        const std::future<void> idle = reached->get_future();
        worker->Add([reached] { reached->set_value(); });
        idle.wait();
    }
}

}  // namespace Engine
