/*
 * Decides whether a clip concerns this component and, if so, runs its configured actions.
 */
#include "ui/framework/Call.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"

namespace Tamsel {

ULVARO_REGISTER(Call);

void Describe(Engine::EnumBuilder<CallType>& type) {
    type.Names({"Start", "Finish"});
}

void Describe(Engine::EnumBuilder<CallTarget>& type) {
    type.Names({"Any", "Animation", "Effect"});
}

void Call::Describe(Engine::TypeBuilder<Call>& type) {
    type.Base<TamselComponent>()
        .Field("callWhen", &Call::callWhen)
        .Field("target", &Call::target)
        .Field("callType", &Call::callType)
        .Field("delay", &Call::delay)
        .Field("callEvent", &Call::callEvent);
}

void Call::CallOut(Engine::Ref<Engine::Clip> clip) {
    // `Any` ignores `target`, and `Animation` needs exactly that clip. `Effect` matches no clip
    // here, so the call does nothing.
    const bool answers = callWhen == CallTarget::Any || (callWhen == CallTarget::Animation && target == clip);
    if (!answers) {
        return;
    }
    // With a delay of zero or less, the actions run before this method returns.
    if (delay > 0) {
        RunAfter(delay, [this] { Engine::Invoke(callEvent); });
    } else {
        Engine::Invoke(callEvent);
    }
}

}  // namespace Tamsel
