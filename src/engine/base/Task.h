#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace Engine {

namespace Detail {
void RunOnWorker(std::function<void()> job);
}

/// Blocks until the worker has nothing left to do, for tests and scripted runs.
void WaitForTasks();

/// Work that is done on the run's worker thread, and gives a `T` or faults by throwing.
///
/// There is one worker, so tasks and their continuations finish in the order they were asked for, and all before the
/// run ends. They are started on the main thread and must not touch the scene, a `Ref` or anything `Shared`.
template <class T = void>
class Task {
public:
    /// How a task ended.
    struct Outcome {
        /// Empty when it faulted. A task without a value gives `true`.
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> result;
        std::string failure;
    };

    explicit Task(std::function<T()> work) {
        Detail::RunOnWorker([outcome = outcome, work = std::move(work)] {
            try {
                if constexpr (std::is_void_v<T>) {
                    work();
                    outcome->result = true;
                } else {
                    outcome->result = work();
                }
            } catch (const std::exception& failure) {
                outcome->failure = failure.what();
            }
        });
    }

    /// Runs `next` on the worker once the task has ended.
    void ContinueWith(std::function<void(const Outcome&)> next) const {
        Detail::RunOnWorker([outcome = outcome, next = std::move(next)] { next(*outcome); });
    }

private:
    std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

template <class Work>
auto RunTask(Work work) {
    return Task<std::invoke_result_t<Work>>(std::move(work));
}

}  // namespace Engine
