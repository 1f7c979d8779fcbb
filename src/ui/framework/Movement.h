#pragma once

#include "engine/content/Asset.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector.h"

class Mover;

/// A way of travelling. It keeps no state of its own, so any number of movers can share it.
class Movement : public Engine::Asset {
public:
    static void Describe(Engine::TypeBuilder<Movement>& type);

    virtual void OnMoverTargetSet(Mover& mover) = 0;
    /// Takes one fixed step, and tells the mover when it has arrived.
    virtual void UpdateMover(Mover& mover) = 0;
};

/// Takes location, rotation and scale to those of a target node along curves, in a fixed time.
class CurveMovement : public Movement {
public:
    /// An offset from the straight way, over the move's time from 0 to 1.
    struct Lean {
        static void Describe(Engine::TypeBuilder<Lean>& type);

        Engine::Vec3 At(float t) const;

        float multiplier = 1;
        Engine::Curve x;
        Engine::Curve y;
        Engine::Curve z;
    };

    static void Describe(Engine::TypeBuilder<CurveMovement>& type);

    float Time() const { return time; }

    void OnMoverTargetSet(Mover& mover) override;
    void UpdateMover(Mover& mover) override;

private:
    float time = 1;
    Engine::Curve displacement = Engine::Curve::Named("linear");
    Lean globalOffset;
    /// Its y axis points along the way.
    Lean localOffset;
    Engine::Curve scale = displacement;
    Engine::Curve rotation = displacement;
};

/// Closes a growing fraction of the distance to a point on every step, leaning out most at half way.
class MathMovement : public Movement {
public:
    static void Describe(Engine::TypeBuilder<MathMovement>& type);

    void OnMoverTargetSet(Mover& mover) override;
    void UpdateMover(Mover& mover) override;

private:
    bool HasArrived(const Mover& mover) const;

    /// How near counts as there.
    float interpolationThreshold = 0.1f;
    float interpolationConstant = 0.04f;
    float interpolationMultiplier = 1.1f;
    Engine::Vec3 globalLean;
    /// Its y axis points along the way.
    Engine::Vec3 localLean;
};
