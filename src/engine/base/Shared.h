#pragma once

#include <memory>
#include <type_traits>

namespace Engine {

/// The points of a frame at which systems run, in order. Hooks and routines lie between `Input` and `Clips`, and the
/// late hooks between `Clips` and `Layout`.
enum class Phase { Input, Clips, Layout, Effects, Draw };

/// A piece of the engine or the platform that works once a frame outside any component. It takes part from the moment
/// it is shared or provided.
class System {
public:
    virtual ~System() = default;
    virtual void Run(Phase phase) = 0;
};

namespace Detail {

template <class T>
inline T* sharedInstance = nullptr;

/// Keeps `instance` until the running `Runtime` ends, and calls `forget` just before releasing it.
void KeepForRun(std::shared_ptr<void> instance, System* system, void (*forget)());

}  // namespace Detail

/// Plugs in the implementation of the interface `I` for the rest of the run.
template <class I, class Implementation>
Implementation& Provide(std::shared_ptr<Implementation> instance) {
    Implementation& provided = *instance;
    System* system = nullptr;
    if constexpr (std::is_base_of_v<System, Implementation>) {
        system = &provided;
    }
    Detail::KeepForRun(std::move(instance), system, [] { Detail::sharedInstance<I> = nullptr; });
    Detail::sharedInstance<I> = &provided;
    return provided;
}

/// What was provided for the interface `I`, or null when nothing was.
template <class I>
I* Provided() {
    return Detail::sharedInstance<I>;
}

/// The run's one `T`, made on first use. This is where state that would otherwise be static belongs: it outlives
/// scene loads but not the `Runtime`, so a test or a restart begins clean. Main thread only.
template <class T>
T& Shared() {
    T* instance = Provided<T>();
    return instance != nullptr ? *instance : Provide<T>(std::make_shared<T>());
}

}  // namespace Engine
