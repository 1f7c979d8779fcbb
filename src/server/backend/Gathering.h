#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace Server {

/// The turns of threads whose work goes to the store gathered: while `atOnce` statements are on their way, the work
/// that comes meanwhile waits, and the first thread to find room carries what its batch takes of the queue, its own
/// among it or not, and comes back for its own. Each waiting thread is woken once: where its work is done, or where
/// it is to carry the next. `Waiting` holds `bool done` and `std::condition_variable woken`.
template <class Waiting>
class Gathering {
public:
    explicit Gathering(int atOnce) : atOnce(atOnce) {}

    /// Queues `mine` and returns once its work is done. `take` gives, under the lock, what goes together next (none
    /// where nothing may go yet), `run` runs it without the lock, and `done` is told of it under the lock once it ran.
    template <class Take, class Run, class Done>
    void Carry(Waiting& mine, Take take, Run run, Done done) {
        std::unique_lock lock(mutex);
        queue.push_back(&mine);
        while (!mine.done) {
            std::vector<Waiting*> batch = running < atOnce ? take(queue) : std::vector<Waiting*>();
            if (batch.empty()) {
                mine.woken.wait(lock);
                continue;
            }
            ++running;
            lock.unlock();
            run(batch);
            lock.lock();
            --running;
            done(batch);
            for (Waiting* each : batch) {
                each->done = true;
                if (each != &mine)
                    each->woken.notify_one();
            }
            if (!queue.empty() && queue.front() != &mine)
                queue.front()->woken.notify_one();
        }
    }

    /// The work that waits for a statement now.
    std::size_t Queued() {
        const std::scoped_lock lock(mutex);
        return queue.size();
    }

private:
    const int atOnce;
    std::mutex mutex;
    std::vector<Waiting*> queue;
    int running = 0;
};

}  // namespace Server
