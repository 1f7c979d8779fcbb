#pragma once

#include <functional>
#include <string>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "foundation/core/MultiDictionary.h"

namespace Core {

/// The clock for deferred work that belongs to no component, and the way in for results from other threads. It makes
/// itself on first use and ends with the scene, and every pending run ends with it.
///
/// An action that captures an object must be tied to it with `Engine::TiedTo`.
class Timer : public Engine::Component {
public:
    using Action = std::function<void()>;

    class UpdateListener {
    public:
        virtual ~UpdateListener() = default;
        virtual void OnUpdate() = 0;
    };

    class FixedUpdateListener {
    public:
        virtual ~FixedUpdateListener() = default;
        virtual void OnFixedUpdate() = 0;
    };

    static void Describe(Engine::TypeBuilder<Timer>& type);
    static Engine::Ref<Timer> Instance();

    /// Runs the action after `delay` seconds, and never in this frame. Gives the run's id.
    static std::string Run(Action action, float delay);
    /// The same from any thread: the wait begins on the main thread at the next fixed step.
    static std::string SavedRun(Action action, float delay = 0);
    /// Makes a pending run wait this much longer.
    static void Extend(const std::string& id, float delay);
    /// Harmless for a run that is over or unknown.
    static void Abort(const std::string& id);

    void AddUpdateListener(Engine::Ref<UpdateListener> listener) { updateListeners.Add(listener); }
    void RemoveUpdateListener(Engine::Ref<UpdateListener> listener) { updateListeners.Remove(listener); }
    void AddFixedUpdateListener(Engine::Ref<FixedUpdateListener> listener) { fixedUpdateListeners.Add(listener); }
    void RemoveFixedUpdateListener(Engine::Ref<FixedUpdateListener> listener) { fixedUpdateListeners.Remove(listener); }

private:
    struct RunAction {
        std::string id;
        Action action;
        float time = 0;
    };

    void WhenCreated() override;
    void WhenDestroyed() override;
    void EachFixedStep() override;
    void EachFrame() override;

    Engine::Routine WaitAndRun(RunAction run);

    Engine::Listeners<UpdateListener> updateListeners;
    Engine::Listeners<FixedUpdateListener> fixedUpdateListeners;
    MultiDictionary<std::string, float> extensions;
};

}  // namespace Core
