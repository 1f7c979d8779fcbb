#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>

namespace Engine {

/// A thread that does jobs in the order they were added, and finishes them all before it is destroyed.
class Worker {
public:
    Worker();
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    /// `job` must not be empty. A job that throws is logged, and the next one follows.
    void Add(std::function<void()> job);
    /// Whether every job added so far has ended.
    bool IsIdle();

private:
    void Work();

    std::mutex mutex;
    std::condition_variable hasJob;
    std::queue<std::function<void()>> jobs;
    /// Added and not yet ended, the running one included.
    std::size_t unfinished = 0;
    bool isEnding = false;
    std::thread thread;
};

}  // namespace Engine
