#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace Core {

/// Tests a condition at an interval until it holds, and then calls back once. It makes itself on first use, and its
/// polls end with the scene.
class Poller : public Engine::Component {
public:
    using Condition = std::function<bool()>;
    using Action = std::function<void()>;

    static void Describe(Engine::TypeBuilder<Poller>& type);
    /// Empty until the first poll.
    static Engine::Ref<Poller> Instance();

    /// The first test comes after one interval. With an `attemptLimit` above 0, that many failed tests end the poll
    /// with `failureCallback`. Gives the poll's id.
    static std::string Poll(Condition condition, Action callback, float interval, int attemptLimit = 0,
                            Action failureCallback = {});
    static void StopPoll(const std::string& id);

    /// Polls under an id of the caller's choice.
    void StartPoll(Condition condition, float interval, Action callback, std::string id);

private:
    struct PollUnit {
        std::string id;
        int attemptLimit = 0;
        int attempts = 0;
        Action callback;
        Action failureCallback;
    };

    void WhenCreated() override;
    Engine::Routine Repeat(Condition condition, float interval, PollUnit poll);

    std::vector<std::string> stoppedPolls;
};

}  // namespace Core
