/*
 * Decides when a component hears of its creation, enabling, disabling and destruction, and ties
 * its routines to its life. `enabledFlag` holds what was asked for and `heardEnable` what the
 * component was last told, and `SettleEnabled` brings the two in line. No enabling is announced
 * before `WhenCreated` has been called.
 */
#include "engine/scene/Component.h"

#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Scene.h"

namespace Engine {
namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it, and
// references could dangle during the wait.
Routine Delayed(float seconds, std::function<void()> work) {
    co_await Seconds(seconds);
    work();
}

}  // namespace

ULVARO_REGISTER(Component);

void Component::Describe(TypeBuilder<Component>& type) {
    type.Property("enabled", &Component::IsEnabled, &Component::SetEnabled, Unsaved{})
        .Method("SetEnabled", &Component::SetEnabled);
}

const std::string& Component::Name() const {
    return ownNode->Name();
}

void Component::SetEnabled(bool enabled) {
    enabledFlag = enabled;
    SettleEnabled();
}

bool Component::IsActiveAndEnabled() const {
    return enabledFlag && !isBeingDestroyed && ownNode->IsActiveInScene();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Looks at the node and not at `enabledFlag`, so a disabled component on an active node can
    // still start routines.
    if (isBeingDestroyed || !ownNode->IsActiveInScene()) {
        return {};
    }
    mayHaveRoutines = true;
    return Shared<RoutineScheduler>().Start(*this, std::move(routine));
}

RoutineHandle Component::RunAfter(float seconds, std::function<void()> work) {
    return StartRoutine(Delayed(seconds, std::move(work)));
}

void Component::StopAllRoutines() {
    // The flag spares components that never started a routine the call to the scheduler.
    if (std::exchange(mayHaveRoutines, false)) {
        Shared<RoutineScheduler>().StopAll(*this);
    }
}

void Component::CreateIfDue() {
    if (!heardCreate && !isBeingDestroyed && ownNode->IsActiveInScene()) {
        // Set before the call, so `WhenCreated` runs at most once, even if it leads back here or
        // throws.
        heardCreate = true;
        Guarded([this] { WhenCreated(); });
    }
}

void Component::SettleEnabled() {
    if (!heardCreate || heardEnable == IsActiveAndEnabled()) {
        return;
    }
    // Updated before the hook runs, so a hook that calls `SetEnabled` compares against the new
    // state.
    heardEnable = !heardEnable;
    Shared<Scene>().NoteEnabledChanged(*this);
    Guarded([this] { heardEnable ? WhenEnabled() : WhenDisabled(); });
}

void Component::AnnounceDestruction() {
    // The first call sets the flag and later ones return. The flag also makes `IsActiveAndEnabled`
    // false, so `SettleEnabled` below sends `WhenDisabled` to a component that was enabled, ahead
    // of `WhenDestroyed`.
    if (std::exchange(isBeingDestroyed, true)) {
        return;
    }
    StopAllRoutines();
    SettleEnabled();
    if (heardCreate) {
        Guarded([this] { WhenDestroyed(); });
    }
}

}  // namespace Engine
