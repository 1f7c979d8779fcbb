#include "foundation/core/Promise.h"

#include <map>
#include <mutex>
#include <utility>

#include "engine/base/Log.h"
#include "foundation/core/Timer.h"

namespace Core::Net {

struct Handler::Failures {
    /// Guards the two members that a failing thread searches.
    std::mutex mutex;
    std::map<std::string, FailureHandler> conditionalHandlers;
    std::shared_ptr<Failures> passedHandler;

    FailureHandler handler;
    std::optional<std::string> instantExceptionMessage;
};

Handler::Handler() : failures(std::make_shared<Failures>()) {}

void Handler::Catch(FailureHandler handler) const {
    failures->handler = std::move(handler);
    ScheduleInstantException();
}

Handler Handler::Catch(const std::string& condition, FailureHandler handler) const {
    {
        const std::scoped_lock lock(failures->mutex);
        failures->conditionalHandlers[condition] = std::move(handler);
    }
    ScheduleInstantException();
    return *this;
}

void Handler::CatchAndPass(const Handler& handler) const {
    {
        const std::scoped_lock lock(failures->mutex);
        failures->passedHandler = handler.failures;
    }
    ScheduleInstantException();
}

void Handler::CallException(const std::string& condition, const std::string& detail) const {
    std::shared_ptr<Failures> chosen;
    bool isConditional = false;
    for (std::shared_ptr<Failures> next = failures; next && !isConditional;) {
        chosen = next;
        const std::scoped_lock lock(chosen->mutex);
        isConditional = chosen->conditionalHandlers.contains(condition);
        next = chosen->passedHandler;
    }
    Engine::Log::Error("Promise failed to return: " + condition + ", " + detail);
    RunOnMainThread([=] {
        if (const FailureHandler handler =
                isConditional ? chosen->conditionalHandlers.at(condition) : chosen->handler) {
            handler(condition + ": " + detail);
        }
    });
}

bool Handler::HandleInstantException() const {
    const std::optional<std::string> condition = std::exchange(failures->instantExceptionMessage, std::nullopt);
    if (condition) {
        CallException(*condition);
    }
    return condition.has_value();
}

void Handler::RunOnMainThread(std::function<void()> work) {
    Timer::SavedRun(std::move(work));
}

void Handler::SetInstantException(std::string message) {
    failures->instantExceptionMessage = std::move(message);
}

void Handler::ScheduleInstantException() const {
    // Not at once, so that the handlers which the caller attaches after this one are considered too.
    if (failures->instantExceptionMessage) {
        RunOnMainThread([promise = *this] { promise.HandleInstantException(); });
    }
}

Promise<> ToPromise(const Engine::Task<>& task) {
    Promise<> promise;
    task.ContinueWith([promise](const auto& outcome) {
        if (!promise.HandleTask(outcome)) {
            promise.Call();
        }
    });
    return promise;
}

}  // namespace Core::Net
