/*
 * Reads poses from nodes, combines them and writes them back. Get and Apply work in the parent's
 * space, GetWorld and ApplyInWorld in the world's, and a pose read in one space should be written
 * in the same one. Add and Difference are counterparts: locations add, scales multiply, and
 * rotations multiply with the offset on the right. Equality and BeDifferenceValue each allow for
 * small errors, but with separate limits.
 */
#include "profile/lum/BlendEnd.h"

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/lum/LumU.h"

namespace Lum {

namespace {

constexpr float kSameDistance = 1e-5f;
constexpr float kSameAngle = 0.16f;

Engine::Quaternion NormalizedLerp(Engine::Quaternion a, Engine::Quaternion b, float t) {
    // A quaternion and its negative are the same rotation, so a negative dot product flips b to
    // take the shorter way. For unit inputs this also keeps the length below from reaching zero.
    const float side = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1 : 1;
    const Engine::Vec3 axis = Engine::Lerp(Engine::Vec3{a.x, a.y, a.z}, Engine::Vec3{b.x, b.y, b.z} * side, t);
    const float w = Engine::Lerp(a.w, b.w * side, t);
    const float length = std::sqrt(Dot(axis, axis) + w * w);
    return {axis.x / length, axis.y / length, axis.z / length, w / length};
}

std::string Text(Engine::Vec3 vector) {
    return Engine::Format("({:.2f}, {:.2f}, {:.2f})", vector.x, vector.y, vector.z);
}

}  // namespace

const BlendEnd BlendEnd::normal;

void Describe(Engine::EnumBuilder<BlendAffect>& type) {
    type.Flags()
        .Value("Location", BlendAffect::Location)
        .Value("Rotation", BlendAffect::Rotation)
        .Value("Scale", BlendAffect::Scale);
}

void BlendEnd::Describe(Engine::TypeBuilder<BlendEnd>& type) {
    type.Field("location", &BlendEnd::location)
        .Field("rotation", &BlendEnd::rotation)
        .Field("scale", &BlendEnd::scale)
        .Property("angle", &BlendEnd::Angle, &BlendEnd::SetAngle, Engine::Transient{});
}

BlendEnd BlendEnd::Get(const Engine::Node& node) {
    return {node.LocalPosition(), node.LocalRotation(), node.LocalScale()};
}

BlendEnd BlendEnd::GetWorld(const Engine::Node& node) {
    return {node.Position(), node.Rotation(), node.LossyScale()};
}

BlendEnd BlendEnd::Lerp(const BlendEnd& start, const BlendEnd& end, float t) {
    return {Engine::Lerp(start.location, end.location, t), NormalizedLerp(start.rotation, end.rotation, t),
            Engine::Lerp(start.scale, end.scale, t)};
}

void BlendEnd::Apply(Engine::Node& node, BlendAffect mask) const {
    if (Affects(mask, BlendAffect::Location)) {
        node.SetLocalPosition(location);
    }
    if (Affects(mask, BlendAffect::Rotation)) {
        node.SetLocalRotation(rotation);
    }
    if (Affects(mask, BlendAffect::Scale)) {
        node.SetLocalScale(scale);
    }
}

void BlendEnd::ApplyInWorld(Engine::Node& node, BlendAffect mask) const {
    if (Affects(mask, BlendAffect::Location)) {
        node.SetPosition(location);
    }
    if (Affects(mask, BlendAffect::Rotation)) {
        node.SetRotation(rotation);
    }
    if (Affects(mask, BlendAffect::Scale)) {
        node.SetLossyScale(scale);
    }
}

BlendEnd BlendEnd::Add(const BlendEnd& other) const {
    return {location + other.location, rotation * other.rotation, scale * other.scale};
}

BlendEnd BlendEnd::AddInWorld(const BlendEnd& other) const {
    // With a scale of 2, an offset location of 3 moves the pose by 6.
    return Add({other.location * scale, other.rotation, other.scale});
}

BlendEnd BlendEnd::Difference(const BlendEnd& other) const {
    // The inverse stands on the left because Add multiplies the offset on the right. For scale, 3
    // against 2 gives 1.5, and Add turns 2 back into 3.
    return {location - other.location, other.rotation.Inverse() * rotation, LumU::Divide(scale, other.scale)};
}

BlendEnd BlendEnd::Transform(const Engine::Node& node) const {
    return {LumU::Divide(location, node.LossyScale()), rotation, scale};
}

// A component within its tolerance keeps the value this object already had; it is not reset to
// neutral. Start from a default BlendEnd to get a pure offset.
bool BlendEnd::BeDifferenceValue(const Engine::Node& node, const BlendEnd& reference, const Tolerance& tolerance) {
    const BlendEnd pose = Get(node);
    const BlendEnd offset = pose.Difference(reference);
    // The distance spans all three axes, so a location that counts as moved is taken over whole,
    // including axes that changed very little.
    const bool moved = Distance(pose.location, reference.location) > tolerance.location;
    const bool turned =
        pose.rotation != reference.rotation && AngleBetween(pose.rotation, reference.rotation) > tolerance.rotation;
    const bool scaled = Distance(pose.scale, reference.scale) > tolerance.scale;
    *this = {moved ? offset.location : location, turned ? offset.rotation : rotation, scaled ? offset.scale : scale};
    return moved || turned || scaled;
}

bool BlendEnd::BeDifferenceValue(const Engine::Node& node, const BlendEnd& reference) {
    return BeDifferenceValue(node, reference, Tolerance{});
}

bool BlendEnd::operator==(const BlendEnd& other) const {
    return Distance(location, other.location) < kSameDistance && AngleBetween(rotation, other.rotation) < kSameAngle &&
           Distance(scale, other.scale) < kSameDistance;
}

std::string BlendEnd::ToString() const {
    return Engine::Format("Position: {} Rotation: {} Scale: {}", Text(location), Text(rotation.Angles()), Text(scale));
}

}  // namespace Lum
