/*
 * Groups the effects at and below a node by passing requests on to them and measuring time by the
 * longest. Show comes through the base class to OnShow, which picks the inheriting children, while
 * ShowAt and ShowAndDieAt go past it through ShowLongestLast. The children are looked up afresh on
 * every call.
 */
#include "ui/framework/CompositeEffect.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Tamsel {

using Engine::Ref;

ULVARO_REGISTER(CompositeEffect);

void CompositeEffect::Describe(Engine::TypeBuilder<CompositeEffect>& type) {
    type.Base<Effect>();
}

Callback CompositeEffect::ShowAt(Engine::Vec3 position) {
    return ShowLongestLast(&Effect::ShowAt, position);
}

Callback CompositeEffect::ShowAndDieAt(Engine::Vec3 position) {
    return ShowLongestLast(&Effect::ShowAndDieAt, position);
}

// Counts children that do not inherit as well: with an inheriting child of 1 second and another of
// 3, Show calls back after 3.
float CompositeEffect::GetLifetime() const {
    float longest = 0;
    for (const Ref<Effect>& child : Children()) {
        longest = std::max(longest, child->GetLifetime());
    }
    return longest;
}

void CompositeEffect::OnStop() {
    for (const Ref<Effect>& child : Children()) {
        child->Stop();
    }
}

void CompositeEffect::OnShow() {
    for (const Ref<Effect>& child : Children()) {
        if (child->Inherits()) {
            child->Show();
        }
    }
}

std::vector<Ref<Effect>> CompositeEffect::Children() const {
    std::vector<Ref<Effect>> children = GetNode().FindAllBelow<Effect>();
    // The search also finds this composite, which would otherwise call itself without end.
    std::erase(children, this);
    return children;
}

Callback CompositeEffect::ShowLongestLast(Callback (Effect::*show)(Engine::Vec3), Engine::Vec3 position) {
    const std::vector<Ref<Effect>> children = Children();
    // `max_element` gives the end iterator for an empty list, which must not be dereferenced.
    if (children.empty()) {
        return Callback::Instant;
    }
    const Ref<Effect> longest =
        *std::ranges::max_element(children, {}, [](const Ref<Effect>& child) { return child->GetLifetime(); });
    for (const Ref<Effect>& child : children) {
        if (child != longest) {
            (*child.*show)(position);
        }
    }
    return (*longest.*show)(position);
}

}  // namespace Tamsel
