#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "engine/base/Task.h"

namespace Core::Net {

/// The condition with which a promise fails when the task behind it has faulted.
inline constexpr const char* kNoConnection = "NO_CONNECTION";

/// The failure side of a promise. It is a handle: copies stand for the same promise.
///
/// A promise may be failed or resolved from any thread. Everything else belongs to the main thread, where its
/// handlers run too, as saved runs of the `Timer`.
class Handler {
public:
    /// Receives "CONDITION: DETAIL".
    using FailureHandler = std::function<void(const std::string&)>;

    Handler();

    /// A promise of type `P` that has failed already, and says so once something is attached to hear it.
    template <class P>
    static P InstantException(std::string message) {
        P promise;
        static_cast<Handler&>(promise).SetInstantException(std::move(message));
        return promise;
    }

    /// Sets the catch-all, which counts only on a promise that does not pass its failures on.
    void Catch(FailureHandler handler) const;
    Handler Catch(const std::string& condition, FailureHandler handler) const;
    /// Hands the failures that have no handler for their condition here to another promise.
    void CatchAndPass(const Handler& handler) const;

    void CallException(const std::string& condition, const std::string& detail = {}) const;
    /// Fails the promise when the task has faulted, and says whether it had.
    template <class Outcome>
    bool HandleTask(const Outcome& task) const {
        if (!task.result) {
            CallException(kNoConnection, task.failure);
        }
        return !task.result;
    }
    /// Delivers the failure that the promise was made with, if that is still owed, and says whether it was.
    bool HandleInstantException() const;

protected:
    static void RunOnMainThread(std::function<void()> work);

private:
    struct Failures;

    void SetInstantException(std::string message);
    void ScheduleInstantException() const;

    std::shared_ptr<Failures> failures;
};

/// The result of work that ends later. It keeps no result: each `Call` reaches the callback that is set at the moment
/// of delivery, or nobody.
template <class... Values>
class Promise : public Handler {
public:
    using Callback = std::function<void(Values...)>;

    /// A promise that is resolved for good: every `Then` runs at once.
    static Promise Instant(Values... values) {
        Promise promise;
        promise.success->instant.emplace(std::move(values)...);
        return promise;
    }

    /// Replaces any callback that was set before.
    Handler Then(Callback callback) const {
        success->callback = callback;
        if (success->instant && callback) {
            std::apply(callback, *success->instant);
        }
        return static_cast<const Handler&>(*this);
    }

    Promise Pass(const Handler& handler) const {
        CatchAndPass(handler);
        return *this;
    }

    void Call(Values... values) const {
        RunOnMainThread([success = success, ... values = std::move(values)] {
            // A copy, because the callback may set another.
            if (const Callback callback = success->callback) {
                callback(values...);
            }
        });
    }

private:
    struct Success {
        Callback callback;
        std::optional<std::tuple<Values...>> instant;
    };

    std::shared_ptr<Success> success = std::make_shared<Success>();
};

/// A promise that is resolved or failed as the task ends.
Promise<> ToPromise(const Engine::Task<>& task);

template <class T>
Promise<T> ToPromise(const Engine::Task<T>& task) {
    Promise<T> promise;
    task.ContinueWith([promise](const auto& outcome) {
        if (!promise.HandleTask(outcome)) {
            promise.Call(*outcome.result);
        }
    });
    return promise;
}

}  // namespace Core::Net
