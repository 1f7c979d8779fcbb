/*
 * Instantiates a template, shows the copy and has DestroyAfter remove it once its callback fires.
 * The static ShowEffect calls go through `Instance`, so an effector must have been created first.
 * Callers get a separate callback, which fires when the copy's removal has been ordered.
 */
#include "ui/framework/Effector.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Effect.h"

namespace Tamsel {

using Engine::Node;
using Engine::Ref;

namespace {

constexpr float kDestroyDelay = 0.05f;

Callback DestroyAfter(const Callback& shown, Ref<Node> copy) {
    Callback done;
    const auto finish = [done, copy] {
        Engine::Destroy(copy, kDestroyDelay);
        done.Call();
    };
    if (shown == Callback::Instant) {
        Callback::After(0).Then(finish);
    } else {
        shown.Then(finish);
    }
    return done;
}

}  // namespace

ULVARO_REGISTER(Effector);

void Effector::Describe(Engine::TypeBuilder<Effector>& type) {
    type.Base<Component>();
}

Callback Effector::ShowEffect(const Effect& effect, Engine::Vec3 position) {
    return Instance->ShowEffectAt(effect, position);
}

Callback Effector::ShowEffect(const Effect& effect, const Node& parent, Engine::Vec3 position) {
    return Instance->ShowEffectAt(effect, parent, position);
}

Callback Effector::ShowEffectAt(const Effect& effect, Engine::Vec3 position) {
    const Ref<Effect> copy = Engine::Instantiate(effect, GetNode());
    // ShowAt on a composite does not activate the composite's own node, so a copy of an inactive
    // template would stay hidden without this.
    copy->GetNode().SetActive(true);
    return DestroyAfter(copy->ShowAt(position), copy->GetNode());
}

Callback Effector::ShowEffectAt(const Effect& effect, const Node& parent, Engine::Vec3 position) {
    const Ref<Effect> copy = Engine::Instantiate(effect, parent.Parent());
    copy->GetNode().SetPosition(position);
    return DestroyAfter(copy->Show(), copy->GetNode());
}

Engine::Routine Effector::DestroyEffectAndCallBackAfter(Ref<Effect> instance, Callback callback, float time) {
    co_await Engine::Seconds(time);
    // The instance may have been destroyed during the wait; the callback fires either way.
    if (instance) {
        Engine::Destroy(instance->GetNode());
    }
    callback.Call();
}

}  // namespace Tamsel
