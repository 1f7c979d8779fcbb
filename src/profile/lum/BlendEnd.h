#pragma once

#include <string>

#include "engine/math/Quaternion.h"

namespace Engine {
class Node;
}

namespace Lum {

/// Selects the components of a pose that an operation touches. The values combine.
enum class BlendAffect { Location = 1, Rotation = 2, Scale = 4, All = 7 };

void Describe(Engine::EnumBuilder<BlendAffect>& type);

constexpr bool Affects(BlendAffect mask, BlendAffect flag) {
    return (static_cast<int>(mask) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// A pose, or an offset between two poses: the location, rotation and scale of a node. The default one is neutral.
struct BlendEnd {
    /// The least changes that count as a difference; the rotation's is in degrees.
    struct Tolerance {
        float location = 0.001f;
        float rotation = 0.001f;
        float scale = 0.0001f;
    };

    static const BlendEnd normal;

    static void Describe(Engine::TypeBuilder<BlendEnd>& type);
    static BlendEnd Get(const Engine::Node& node);
    static BlendEnd GetWorld(const Engine::Node& node);
    /// `t` is held to 0 to 1, and the rotation takes the shorter way.
    static BlendEnd Lerp(const BlendEnd& start, const BlendEnd& end, float t);

    void Apply(Engine::Node& node, BlendAffect mask = BlendAffect::All) const;
    void ApplyInWorld(Engine::Node& node, BlendAffect mask = BlendAffect::All) const;

    /// The other's location is added as it stands, without being turned by this rotation.
    BlendEnd Add(const BlendEnd& other) const;
    /// As `Add`, but the other's location grows with this scale.
    BlendEnd AddInWorld(const BlendEnd& other) const;
    /// The offset that, added to `other`, gives this pose.
    BlendEnd Difference(const BlendEnd& other) const;
    /// This pose with its location measured in the node's scale.
    BlendEnd Transform(const Engine::Node& node) const;

    /// Takes over those components of the node's local offset from `reference` that exceed the tolerance, and tells
    /// whether there was one.
    bool BeDifferenceValue(const Engine::Node& node, const BlendEnd& reference, const Tolerance& tolerance);
    bool BeDifferenceValue(const Engine::Node& node, const BlendEnd& reference);

    /// The rotation about z in degrees, which is how content gives it.
    float Angle() const { return rotation.Angles().z; }
    void SetAngle(float degrees) { rotation = Engine::Quaternion::AboutZ(degrees); }

    /// Approximate.
    bool operator==(const BlendEnd& other) const;
    std::string ToString() const;

    Engine::Vec3 location;
    Engine::Quaternion rotation;
    Engine::Vec3 scale{1, 1, 1};
};

}  // namespace Lum
