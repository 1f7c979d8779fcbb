/*
 * Computes the steps of a Mover's flight in two ways: along curves over a fixed time, or by an
 * interpolation that runs until the point is near. OnMoverTargetSet must run before the first
 * UpdateMover, since it stores the start of the move in the mover. UpdateMover ends a move by
 * calling OnMoverReachTarget.
 */
#include "ui/framework/Movement.h"

#include "engine/base/Time.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Mover.h"

using Engine::Vec3;

namespace {

/// Turns `offset` by the shortest rotation that takes the up axis onto `way`.
Vec3 TurnedAlong(Vec3 way, Vec3 offset) {
    constexpr Vec3 kUp{0, 1, 0};
    const Vec3 direction = way.Normalized();
    const Vec3 across = Cross(kUp, direction);
    // The cross product vanishes when the way is straight up or down, and then gives no axis. Up
    // needs no turn; down takes half a turn about z.
    if (across.Length() == 0) {
        return direction.y < 0 ? Engine::Quaternion::AboutZ(180) * offset : offset;
    }
    // A quaternion holds half the angle. For a way of (3, 0, 0), `across` is (0, 0, -1), the angle
    // 90 degrees and the half 45, which turns an offset of (0, 1, 0) into (1, 0, 0).
    const float halfAngle = std::atan2(across.Length(), direction.y) / 2;
    const Vec3 axis = across.Normalized() * std::sin(halfAngle);
    return Engine::Quaternion{axis.x, axis.y, axis.z, std::cos(halfAngle)} * offset;
}

}  // namespace

ULVARO_REGISTER(Movement);
ULVARO_REGISTER(CurveMovement);
ULVARO_REGISTER(MathMovement);

void Movement::Describe(Engine::TypeBuilder<Movement>& type) {
    type.Base<Asset>();
}

void CurveMovement::Lean::Describe(Engine::TypeBuilder<Lean>& type) {
    type.Field("multiplier", &Lean::multiplier).Field("x", &Lean::x).Field("y", &Lean::y).Field("z", &Lean::z);
}

Vec3 CurveMovement::Lean::At(float t) const {
    return Vec3{x.Evaluate(t), y.Evaluate(t), z.Evaluate(t)} * multiplier;
}

void CurveMovement::Describe(Engine::TypeBuilder<CurveMovement>& type) {
    type.Base<Movement>()
        .Field("time", &CurveMovement::time)
        .Field("displacement", &CurveMovement::displacement)
        .Field("globalOffset", &CurveMovement::globalOffset)
        .Field("localOffset", &CurveMovement::localOffset)
        .Field("scale", &CurveMovement::scale)
        .Field("rotation", &CurveMovement::rotation);
}

void CurveMovement::OnMoverTargetSet(Mover& mover) {
    // The start must be taken in the same space as the target, because UpdateMover interpolates
    // between them.
    const bool isLocal = mover.targetTransformState.space == TransformState::Space::Local;
    mover.movementTime = Engine::Time::Now();
    mover.startTransformState =
        isLocal ? TransformState::GetLocal(mover.GetNode()) : TransformState::GetWorld(mover.GetNode());
}

void CurveMovement::UpdateMover(Mover& mover) {
    const TransformState& start = mover.startTransformState;
    const TransformState& target = mover.targetTransformState;
    // A `time` of zero or less ends the move on its first step. `t` is not clamped, so the last
    // step can go a little past 1: with a `time` of 0.5, 0.51 seconds give 1.02.
    const float t = time > 0 ? static_cast<float>((Engine::Time::Now() - mover.movementTime) / time) : 1;

    TransformState state =
        TransformState::Lerp(start, target, Vec3{displacement.Evaluate(t), rotation.Evaluate(t), scale.Evaluate(t)});
    state.location += TurnedAlong(target.location - start.location, localOffset.At(t)) + globalOffset.At(t);
    state.Apply(mover.GetNode(), mover.transformAffect);
    if (t >= 1) {
        mover.OnMoverReachTarget();
    }
}

void MathMovement::Describe(Engine::TypeBuilder<MathMovement>& type) {
    type.Base<Movement>()
        .Field("interpolationThreshold", &MathMovement::interpolationThreshold)
        .Field("interpolationConstant", &MathMovement::interpolationConstant)
        .Field("interpolationMultiplier", &MathMovement::interpolationMultiplier)
        .Field("globalLean", &MathMovement::globalLean)
        .Field("localLean", &MathMovement::localLean);
}

void MathMovement::OnMoverTargetSet(Mover& mover) {
    mover.interpolationConstantMultiplied = interpolationConstant;
    mover.unleaned = mover.startingPoint = mover.GetNode().LocalPosition();
}

void MathMovement::UpdateMover(Mover& mover) {
    if (!HasArrived(mover)) {
        const Vec3 way = mover.targetPosition - mover.startingPoint;
        // `unleaned` is the position without the lean. Interpolating from the node itself would
        // feed each step's lean into the next.
        mover.unleaned = Engine::Lerp(mover.unleaned, mover.targetPosition, mover.interpolationConstantMultiplied);
        // With the default values the fraction goes 0.04, 0.044, 0.0484: from 100 away, the first
        // two steps leave 96 and about 91.8.
        mover.interpolationConstantMultiplied *= interpolationMultiplier;

        const float remaining = Engine::InverseLerp(0, way.Length(), Distance(mover.unleaned, mover.targetPosition));
        // A parabola that is 0 at both ends and 1 half way; 0.75 remaining gives 0.75.
        const float lean = 4 * remaining * (1 - remaining);
        mover.GetNode().SetLocalPosition(mover.unleaned + (globalLean + TurnedAlong(way, localLean)) * lean);
    }
    // Tested again so that the step that comes within the threshold also reports it. A mover
    // already there reports arrival without moving.
    if (HasArrived(mover)) {
        mover.OnMoverReachTarget();
    }
}

bool MathMovement::HasArrived(const Mover& mover) const {
    return Distance(mover.GetNode().LocalPosition(), mover.targetPosition) < interpolationThreshold;
}
