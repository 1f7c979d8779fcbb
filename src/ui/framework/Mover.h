#pragma once

#include <optional>

#include "engine/scene/Component.h"
#include "ui/framework/Callback.h"
#include "ui/framework/TransformState.h"

class Movement;

/// Flies its node to a target, a fixed step at a time, in the manner of its `Movement`. Node targets are for a
/// `CurveMovement` and point targets for a `MathMovement`. It stops where its last step left it, and never snaps.
class Mover : public Engine::Component {
public:
    /// For the components beside a mover that want to hear of its moves.
    class MoverComponent {
    public:
        virtual ~MoverComponent() = default;
        virtual void OnMoveStart() = 0;
        virtual void OnMoveComplete() = 0;
    };

    static void Describe(Engine::TypeBuilder<Mover>& type);

    bool IsAtTarget() const { return atTarget; }
    /// Where a move to a point ends, in the parent's space.
    Engine::Vec3 LocalTarget() const { return targetPosition; }
    void SetMovement(Engine::Ref<Movement> newMovement) { movement = newMovement; }

    /// The callback fires on arrival, before the `MoverComponent`s hear of it.
    Tamsel::Callback MoveTo(const Engine::Node& target, TransformStateAffect affect = TransformState::FullAffect);
    Tamsel::Callback MoveFromTo(const Engine::Node& source, const Engine::Node& target,
                                TransformStateAffect affect = TransformState::FullAffect);
    /// Jumps onto `origin`.
    void SetOrigin(const Engine::Node& origin, TransformStateAffect affect = TransformState::FullAffect);

    /// A new target restarts the move from where the node is.
    void SetMovementTarget(const Engine::Node& target);
    /// The point is in the parent's space.
    void SetMovementTarget(Engine::Vec3 target);
    void SetWorldMovementTarget(Engine::Vec3 target);

    void OnMoverReachTarget();

private:
    friend class CurveMovement;
    friend class MathMovement;

    void EachFixedStep() override;
    void AnnounceStart();
    void Tell(void (MoverComponent::*event)());

    Engine::Ref<Movement> movement;

    bool atTarget = true;
    std::optional<Tamsel::Callback> dueCallback;

    // The state of a move to a point.
    Engine::Vec3 targetPosition;
    float interpolationConstantMultiplied = 0;
    Engine::Vec3 unleaned;
    Engine::Vec3 startingPoint;

    // The state of a move to a node.
    double movementTime = 0;
    TransformState targetTransformState;
    TransformStateAffect transformAffect = TransformState::FullAffect;
    TransformState startTransformState;
};
