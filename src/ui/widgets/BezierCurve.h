#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

class BezierCurve;

/// One anchor of a `BezierCurve`, at its node's position. A handle is an offset in the node's own space, and a zero
/// one means that the curve leaves the point without a bend of its own.
class BezierPoint : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BezierPoint>& type);

    /// The world point at this fraction of the segment from here to `next`.
    Engine::Vec3 PointTowards(const BezierPoint& next, float fraction) const;
    /// That segment's length, measured along this many straight steps.
    float LengthTowards(const BezierPoint& next, int steps) const;

private:
    friend class BezierCurve;

    void EachFrame() override;

    /// Towards the previous point, and towards the next.
    Engine::Vec3 handle1;
    Engine::Vec3 handle2;

    Engine::Ref<BezierCurve> curve;
    Engine::Vec3 lastPosition;
};

/// A smooth line through a chain of points, in the world.
class BezierCurve : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BezierCurve>& type);

    /// Measured again only after a point has moved.
    float Length();
    void SetDirty() { dirty = true; }
    /// The point at about this fraction of the length: exact between segments, but not even within one.
    Engine::Vec3 GetPointAt(float t);

private:
    void WhenCreated() override;

    std::size_t SegmentCount() const;
    const BezierPoint& Point(std::size_t index) const { return *points[index % points.size()]; }

    int resolution = 30;
    Engine::Color drawColor;
    /// The curve goes on from the last point back to the first.
    bool close = false;
    std::vector<Engine::Ref<BezierPoint>> points;

    bool dirty = true;
    float length = 0;
};
