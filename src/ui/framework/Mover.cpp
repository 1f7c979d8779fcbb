/*
 * Starts moves and passes each fixed step to the `Movement`, which does the travelling and calls
 * OnMoverReachTarget at the end. `atTarget` gates the steps: AnnounceStart clears it and arrival
 * sets it. Setting a target first tells the listeners, then stores the target, then lets the
 * movement record the start.
 */
#include "ui/framework/Mover.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Movement.h"

using Engine::Node;
using Tamsel::Callback;

ULVARO_REGISTER(Mover);

void Mover::Describe(Engine::TypeBuilder<Mover>& type) {
    type.Base<Component>().Field("movement", &Mover::movement);
}

Callback Mover::MoveTo(const Node& target, TransformStateAffect affect) {
    // A move begun before the last one arrived replaces its callback, which this mover then no
    // longer calls.
    Callback arrival = dueCallback.emplace();
    transformAffect = affect;
    SetMovementTarget(target);
    return arrival;
}

Callback Mover::MoveFromTo(const Node& source, const Node& target, TransformStateAffect affect) {
    // The origin comes first, because setting the target records the node's current place as the
    // start.
    SetOrigin(source, affect);
    return MoveTo(target, affect);
}

void Mover::SetOrigin(const Node& origin, TransformStateAffect affect) {
    TransformState::Get(origin, GetNode()).Apply(GetNode(), affect);
}

void Mover::SetMovementTarget(const Node& target) {
    AnnounceStart();
    targetTransformState = TransformState::Get(target, GetNode());
    if (movement) {
        movement->OnMoverTargetSet(*this);
    }
}

void Mover::SetMovementTarget(Engine::Vec3 target) {
    AnnounceStart();
    targetPosition = target;
    if (movement) {
        movement->OnMoverTargetSet(*this);
    }
}

void Mover::SetWorldMovementTarget(Engine::Vec3 target) {
    const Engine::Ref<Node> parent = GetNode().Parent();
    SetMovementTarget(parent ? parent->WorldToLocal().Point(target) : target);
}

void Mover::OnMoverReachTarget() {
    // Set before the listeners hear of it: one that starts a new move at once clears it again, and
    // setting it later would halt that move.
    atTarget = true;
    if (dueCallback) {
        dueCallback->Call();
    }
    Tell(&MoverComponent::OnMoveComplete);
}

void Mover::EachFixedStep() {
    if (!atTarget && movement) {
        movement->UpdateMover(*this);
    }
}

void Mover::AnnounceStart() {
    atTarget = false;
    Tell(&MoverComponent::OnMoveStart);
}

void Mover::Tell(void (MoverComponent::*event)()) {
    for (const Engine::Ref<MoverComponent>& component : GetNode().FindAll<MoverComponent>()) {
        // An earlier listener may have destroyed a later one in the list.
        if (component) {
            (*component.*event)();
        }
    }
}
