#pragma once

#include "engine/scene/ActionList.h"
#include "ui/framework/TamselComponent.h"

namespace Engine {
class Clip;
}

namespace Tamsel {

enum class CallType { Start, Finish };
enum class CallTarget { Any, Animation, Effect };

/// Runs actions from content when the `Animatable` beside it starts or finishes a clip.
class Call : public TamselComponent {
public:
    static void Describe(Engine::TypeBuilder<Call>& type);

    CallType GetCallType() const { return callType; }
    /// Runs the actions, after the delay, if the call answers to this clip.
    void CallOut(Engine::Ref<Engine::Clip> clip);

private:
    CallTarget callWhen = CallTarget::Any;
    Engine::Ref<Engine::Clip> target;
    CallType callType = CallType::Start;
    float delay = 0;
    Engine::ActionList callEvent;
};

void Describe(Engine::EnumBuilder<CallType>& type);
void Describe(Engine::EnumBuilder<CallTarget>& type);

}  // namespace Tamsel
