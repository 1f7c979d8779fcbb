/*
 * Switches how sprites heed masks as masks come and go. A change in a MaskSet's children reaches
 * the waiters below its parent, which set their sprites at once and remember the state. Sprites
 * added below a waiter later are caught up at the end of the frame.
 */
#include "profile/lum/MaskSet.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Lum {

ULVARO_REGISTER(MaskSet);
ULVARO_REGISTER(MaskWaiter);

void MaskSet::Describe(Engine::TypeBuilder<MaskSet>& type) {
    type.Base<Engine::Component>();
}

void MaskSet::WhenChildrenChanged() {
    for (const auto& waiter : GetNode().Parent()->FindAllBelow<MaskWaiter>()) {
        if (GetNode().ChildCount() > 0) {
            waiter->OnMasks();
        } else {
            waiter->OnNoMasks();
        }
    }
}

void MaskWaiter::Describe(Engine::TypeBuilder<MaskWaiter>& type) {
    type.Field("maskInteraction", &MaskWaiter::maskInteraction);
}

void MaskWaiter::OnMasks() {
    SetInteraction(maskInteraction);
    hasMasks = true;
}

void MaskWaiter::OnNoMasks() {
    SetInteraction(Engine::MaskInteraction::None);
    hasMasks = false;
}

void MaskWaiter::EachLateFrame() {
    // The exchange comes first so that the request is cleared even without masks. Several changes
    // in one frame cost a single pass.
    if (std::exchange(updateFrame, false) && hasMasks) {
        OnMasks();
    }
}

void MaskWaiter::SetInteraction(Engine::MaskInteraction interaction) const {
    for (const auto& sprite : GetNode().FindAllBelow<Engine::SpriteRenderer>()) {
        sprite->maskInteraction = interaction;
    }
}

}  // namespace Lum
