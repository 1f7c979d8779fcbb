#pragma once

#include <span>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/scene/Component.h"

namespace Core {

/// A path of straight or cubic Bézier segments through the nodes below it, drawn by the line beside it if there is one.
/// A point's handles run along its forward axis, as far as its x scale.
class Path : public Engine::Component {
public:
    struct PathSegment {
        Engine::Vec3 start;
        Engine::Vec3 handle1;
        Engine::Vec3 handle2;
        Engine::Vec3 end;
    };

    static void Describe(Engine::TypeBuilder<Path>& type);

    static Engine::Vec3 CurveValueAt(const PathSegment& segment, float t);
    static Engine::Vec3 LineValueAt(const PathSegment& segment, float t);

    void UpdatePoints();
    /// The path as a run of points in the world.
    std::vector<Engine::Vec3> GetPoints() const;
    PathSegment PathSegmentAt(std::size_t index) const;

    /// `alpha` runs from 0 to 1, an equal part for each segment. Without a segment these give the node's own.
    Engine::Vec3 GetPointAt(float alpha) const;
    Engine::Quaternion GetRotationAt(float alpha) const;

    float GetLength();
    void CalculateLength() { CalculateLength(GetPoints()); }
    void CalculateLength(std::span<const Engine::Vec3> points);

    /// Adds a point ahead of the last one.
    Engine::Node& AddPoint();
    Engine::Node& AddPointAt(int index);
    /// Makes the handles span a third of each segment.
    void SmoothScale();

private:
    void WhenCreated() override { UpdatePoints(); }
    void EachFrame() override;

    bool curve = false;
    /// Samples to a curved segment.
    int resolution = 10;
    float createOffset = 20;
    float createScale = 0.5f;

    std::vector<Engine::Ref<Engine::Node>> childTransforms;
    float length = 0;
};

}  // namespace Core
