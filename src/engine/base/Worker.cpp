/*
 * Runs queued jobs one at a time on its own thread. `mutex` guards the queue, the count and the
 * ending flag, and is let go while a job runs, so a job may itself call `Add`.
 */
#include "engine/base/Worker.h"

#include "engine/base/Log.h"

namespace Engine {

Worker::Worker() : thread(&Worker::Work, this) {}

Worker::~Worker() {
    {
        const std::scoped_lock lock(mutex);
        isEnding = true;
    }
    hasJob.notify_one();
    thread.join();
}

void Worker::Add(std::function<void()> job) {
    {
        const std::scoped_lock lock(mutex);
        jobs.push(std::move(job));
        ++unfinished;
    }
    hasJob.notify_one();
}

bool Worker::IsIdle() {
    const std::scoped_lock lock(mutex);
    return unfinished == 0;
}

void Worker::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        hasJob.wait(lock, [this] { return !jobs.empty() || isEnding; });
        // Ending alone does not stop the loop: jobs still queued are run first.
        if (jobs.empty()) {
            return;
        }
        std::function<void()> job = std::move(jobs.front());
        jobs.pop();
        lock.unlock();
        Guarded(job);
        // Destroys what the closure captured while the mutex is free, and before the job counts as
        // ended.
        job = nullptr;
        lock.lock();
        --unfinished;
    }
}

}  // namespace Engine
