/*
 * Runs the common part of an effect: Show activates the node, calls the subclass's OnShow, plays
 * the sound and starts a timer for GetLifetime seconds. The timer clears `showing` and fires the
 * returned callback. ShowAt and ShowAndDieAt both end in Show, the latter on a copy.
 */
#include "ui/framework/Effect.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "foundation/audio/NoiseEffect.h"
#include "ui/framework/ColorProfileAssign.h"

namespace Tamsel {
namespace {

/// How long a throw-away copy outlasts its lifetime, in seconds.
constexpr float kAfterlife = 1;

}  // namespace

ULVARO_REGISTER(Effect);

void Effect::Describe(Engine::TypeBuilder<Effect>& type) {
    type.Base<Component>()
        .Field("inherit", &Effect::inherit)
        .Method("Show", &Effect::Show)
        .Method("Stop", &Effect::Stop);
}

// Only a strictly longer lifetime replaces the result, so 0.5, 2 and 2 seconds give the callback
// of the second effect. An empty set, or one with only zero lifetimes, gives `Callback::Instant`.
Callback Effect::PlaySet(std::span<const Engine::Ref<Effect>> effects) {
    Callback result = Callback::Instant;
    float longest = 0;
    for (const Engine::Ref<Effect>& effect : effects) {
        const Callback shown = effect->Show();
        if (const float lifetime = effect->GetLifetime(); lifetime > longest) {
            longest = lifetime;
            result = shown;
        }
    }
    return result;
}

Callback Effect::Show() {
    GetNode().SetActive(true);
    showing = true;
    OnShow();
    if (const auto sound = GetNode().Find<Brumo::NoiseEffect>()) {
        sound->Play();
    }
    Callback done;
    RunAfter(GetLifetime(), [this, done] {
        showing = false;
        done.Call();
    });
    return done;
}

void Effect::Stop() {
    showing = false;
    OnStop();
}

Callback Effect::ShowAt(Engine::Vec3 position) {
    GetNode().SetPosition(position);
    return Show();
}

Callback Effect::ShowAndDieAt(Engine::Vec3 position) {
    const Engine::Ref<Effect> copy = Engine::Instantiate(*this, GetNode().Parent());
    Engine::Node& node = copy->GetNode();
    node.SetPosition(position);
    node.SetActive(true);
    // The extra time lets the copy's own timer fire first: with a lifetime of 2 seconds the
    // callback is due at 2 and the node goes at 3.
    Engine::Destroy(node, copy->GetLifetime() + kAfterlife);
    return copy->Show();
}

void Effect::AssignColorProfile(const ColorProfile& colorProfile) {
    ColorProfileAssign::AssignAllComponents(GetNode(), colorProfile);
}

}  // namespace Tamsel
