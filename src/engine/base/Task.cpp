#include "engine/base/Task.h"

#include <future>

#include "engine/base/Shared.h"
#include "engine/base/Worker.h"

namespace Engine {
namespace {

/// The one thread on which tasks run.
class TaskWorker : public Worker {};

}  // namespace

void Detail::RunOnWorker(std::function<void()> job) {
    Shared<TaskWorker>().Add(std::move(job));
}

void WaitForTasks() {
    // Most frames have asked for nothing, and need not wait for the thread to wake.
    TaskWorker* const worker = Provided<TaskWorker>();
    if (worker == nullptr || worker->IsIdle()) {
        return;
    }
    const auto reached = std::make_shared<std::promise<void>>();
    const std::future<void> idle = reached->get_future();
    worker->Add([reached] { reached->set_value(); });
    idle.wait();
}

}  // namespace Engine
