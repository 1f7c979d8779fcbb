/*
 * Runs each poll as a coroutine on one shared component. Poll creates that component when there is
 * none, and WhenCreated records it as the instance. Stopping works through a shared list of ids:
 * StopPoll adds an id, and the coroutine looks for its own after each wait.
 */
#include "foundation/core/Poller.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/core/Collections.h"
#include "foundation/core/RandomChoice.h"

namespace Core {
namespace {

constexpr int kIdLength = 10;

Engine::Ref<Poller> instance;

}  // namespace

ULVARO_REGISTER(Poller);

void Poller::Describe(Engine::TypeBuilder<Poller>& /*type*/) {}

Engine::Ref<Poller> Poller::Instance() {
    return instance;
}

std::string Poller::Poll(Condition condition, Action callback, float interval, int attemptLimit,
                         Action failureCallback) {
    Poller& poller = instance ? *instance : Engine::Node::Create("Poller").Add<Poller>();
    std::string id = RandomString(kIdLength);
    poller.StartRoutine(poller.Repeat(std::move(condition), interval,
                                      {.id = id,
                                       .attemptLimit = attemptLimit,
                                       .callback = std::move(callback),
                                       .failureCallback = std::move(failureCallback)}));
    return id;
}

void Poller::StopPoll(const std::string& id) {
    // Without an instance there is no poll to stop, so none is created here.
    if (instance) {
        AddUnique(instance->stoppedPolls, id);
    }
}

void Poller::StartPoll(Condition condition, float interval, Action callback, std::string id) {
    StartRoutine(Repeat(std::move(condition), interval, {.id = std::move(id), .callback = std::move(callback)}));
}

void Poller::WhenCreated() {
    instance = this;
}

// Parameters are taken by value because the coroutine outlives the call that starts it.
Engine::Routine Poller::Repeat(Condition condition, float interval, PollUnit poll) {
    do {
        co_await Engine::Seconds(interval);
        // A stop takes effect at the end of the current wait, and neither callback runs. Ids stay
        // in the list, so a later poll under a stopped id also ends here.
        if (Contains(stoppedPolls, poll.id)) {
            co_return;
        }
        if (condition()) {
            poll.callback();
            co_return;
        }
    } while (poll.attemptLimit <= 0 || ++poll.attempts < poll.attemptLimit);
    if (poll.failureCallback) {
        poll.failureCallback();
    }
}

}  // namespace Core
