/*
 * Turns the nodes below its own into a path that can be sampled for position, facing and length.
 * UpdatePoints caches those nodes in order, and everything else reads that cache, so it must be
 * refreshed after nodes are added or moved among their siblings; EachFrame does so too. The cache
 * holds the nodes and not their positions, so GetPointAt follows a moved point at once, while the
 * stored length waits for the next measurement.
 */
#include "ui/framework/Path.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Core {

using Engine::Node;
using Engine::Quaternion;
using Engine::Vec3;

namespace {

constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kUp{0, 1, 0};
// Just under 1, so that the end of the path still falls within the last segment. With four
// segments it gives 3.999996 and so segment 3; a full 1 would give segment 4, which has no end
// point.
constexpr float kLastAlpha = 0.999999f;
/// The facing is taken between the points this far before and after.
constexpr float kFacingReach = 0.01f;

// Depth first: a nested node becomes a point right after its parent and before the parent's next
// sibling.
void GatherBelow(const Node& node, std::vector<Engine::Ref<Node>>& found) {
    for (const Engine::Ref<Node>& child : node.Children()) {
        found.push_back(child);
        GatherBelow(*child, found);
    }
}

Vec3 HandleOf(const Node& point) {
    return point.Rotation() * kForward * point.LocalScale().x;
}

/// The rotation whose forward axis is `forward` and whose up axis is nearest to `up`.
Quaternion Looking(Vec3 forward, Vec3 up) {
    constexpr float kDegrees = 1 / Engine::kRadiansPerDegree;
    // A positive pitch turns the forward axis downwards, hence the minus: a forward of (0, 1, 0)
    // gives -90 degrees.
    const float pitch = -std::atan2(forward.y, std::hypot(forward.x, forward.z));
    const Quaternion level = Quaternion::FromAngles({pitch * kDegrees, std::atan2(forward.x, forward.z) * kDegrees, 0});
    // Seen from the level rotation, the wanted up differs by a roll about the forward axis. If it
    // comes out as (1, 0, 0), the roll is -90 degrees.
    const Vec3 localUp = level.Inverse() * up;
    return level * Quaternion::AboutZ(std::atan2(-localUp.x, localUp.y) * kDegrees);
}

}  // namespace

ULVARO_REGISTER(Path);

void Path::Describe(Engine::TypeBuilder<Path>& type) {
    type.Base<Component>()
        .Field("curve", &Path::curve)
        .Field("resolution", &Path::resolution)
        .Field("createOffset", &Path::createOffset)
        .Field("createScale", &Path::createScale);
}

Vec3 Path::CurveValueAt(const PathSegment& segment, float t) {
    // The cubic Bernstein weights, which add up to 1. At t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    const float s = 1 - t;
    return segment.start * (s * s * s) + segment.handle1 * (3 * s * s * t) + segment.handle2 * (3 * s * t * t) +
           segment.end * (t * t * t);
}

Vec3 Path::LineValueAt(const PathSegment& segment, float t) {
    return Engine::Lerp(segment.start, segment.end, t);
}

void Path::UpdatePoints() {
    childTransforms.clear();
    GatherBelow(GetNode(), childTransforms);
}

std::vector<Vec3> Path::GetPoints() const {
    std::vector<Vec3> points;
    // A straight segment needs only its start. Each segment leaves out its end, which the next one
    // supplies, and the last point is added after the loop: three points on a curve with a
    // resolution of 10 give 21 samples.
    const int samples = curve ? resolution : 1;
    for (std::size_t i = 0; i + 1 < childTransforms.size(); ++i) {
        const PathSegment segment = PathSegmentAt(i);
        for (int j = 0; j < samples; ++j) {
            points.push_back(CurveValueAt(segment, static_cast<float>(j) / static_cast<float>(samples)));
        }
    }
    if (!childTransforms.empty()) {
        points.push_back(childTransforms.back()->Position());
    }
    return points;
}

Path::PathSegment Path::PathSegmentAt(std::size_t index) const {
    const Node& from = *childTransforms.at(index);
    const Node& to = *childTransforms.at(index + 1);
    // The handle is added at the start and subtracted at the end, so a curve enters and leaves a
    // point in the same direction. An index without a following point makes `at` throw.
    return {from.Position(), from.Position() + HandleOf(from), to.Position() - HandleOf(to), to.Position()};
}

Vec3 Path::GetPointAt(float alpha) const {
    if (childTransforms.size() < 2) {
        return GetNode().Position();
    }
    // The whole part picks the segment and the fraction is the place within it. With five points,
    // an alpha of 0.625 gives 2.5: halfway along segment 2.
    float index = 0;
    const float t =
        std::modf(std::clamp(alpha, 0.0f, kLastAlpha) * static_cast<float>(childTransforms.size() - 1), &index);
    const PathSegment segment = PathSegmentAt(static_cast<std::size_t>(index));
    return curve ? CurveValueAt(segment, t) : LineValueAt(segment, t);
}

Quaternion Path::GetRotationAt(float alpha) const {
    if (childTransforms.size() < 2) {
        return GetNode().Rotation();
    }
    alpha = std::clamp(alpha, 0.0f, kLastAlpha);
    const auto index = static_cast<std::size_t>(alpha * static_cast<float>(childTransforms.size() - 1));
    const Vec3 up =
        Engine::Lerp(childTransforms[index]->Rotation() * kUp, childTransforms[index + 1]->Rotation() * kUp, alpha);
    // Keeps both neighbours on the path. At the very start the facing is taken between 0 and 0.02,
    // so their distance never shrinks to nothing there.
    alpha = std::clamp(alpha, kFacingReach, 1 - kFacingReach);
    return Looking(GetPointAt(alpha + kFacingReach) - GetPointAt(alpha - kFacingReach), up);
}

float Path::GetLength() {
    // Zero stands for not yet measured. Otherwise the last measurement is returned, even if points
    // have moved since.
    if (length == 0) {
        CalculateLength();
    }
    return length;
}

void Path::CalculateLength(std::span<const Vec3> points) {
    length = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        // The sum of straight steps, so a curve measures slightly short, and less so with a higher
        // resolution.
        length += Distance(points[i - 1], points[i]);
    }
}

Node& Path::AddPoint() {
    Node& point = Node::Create(Engine::Format("Point {}", childTransforms.size() + 1), GetNode());
    if (!childTransforms.empty()) {
        const Node& last = *childTransforms.back();
        point.SetPosition(last.Position() + last.Rotation() * kForward * createOffset);
        point.SetRotation(last.Rotation());
        // The scale sets the handle's reach: an offset of 20 and a factor of 0.5 give 10. The
        // absolute value keeps the handle pointing forwards when the offset is negative.
        point.SetLocalScale(Vec3::All(std::abs(createOffset) * createScale));
    }
    UpdatePoints();
    return point;
}

Node& Path::AddPointAt(int index) {
    Node& point = AddPoint();
    // The point was placed and turned as a successor to the last one; only its order changes here,
    // so the cache must be gathered again.
    point.SetSiblingIndex(index);
    UpdatePoints();
    return point;
}

void Path::SmoothScale() {
    for (std::size_t i = 1; i < childTransforms.size(); ++i) {
        Node& from = *childTransforms[i - 1];
        Node& to = *childTransforms[i];
        const Vec3 scale = Vec3::All(Distance(from.Position(), to.Position()) / 3);
        // An inner point is written twice and keeps the value of the segment after it: with points
        // at 0, 3 and 9, the middle one gets 1 and then 2.
        from.SetLocalScale(scale);
        to.SetLocalScale(scale);
    }
}

void Path::EachFrame() {
    UpdatePoints();
    const std::vector<Vec3> points = GetPoints();
    CalculateLength(points);
    if (const auto line = GetNode().Find<Engine::LineRenderer>()) {
        // The samples are in world space, while the line receives them in the node's own.
        const Engine::Affine toLocal = GetNode().WorldToLocal();
        line->points = points;
        for (Vec3& point : line->points) {
            point = toLocal.Point(point);
        }
    }
}

}  // namespace Core
