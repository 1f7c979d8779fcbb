/*
 * Reads a node's location, rotation and scale into a value that can be blended, scaled and written
 * back to a node. Each state carries the space it was read in, and `Apply` uses that to choose
 * between the local and the world setters. Nothing here converts a state from one space to the
 * other.
 */
#include "ui/framework/TransformState.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

using Engine::Node;
using Engine::Vec3;

const TransformState TransformState::normal{{}, {}, {1, 1, 1}, Space::Local};

void Describe(Engine::EnumBuilder<TransformStateAffect>& type) {
    using enum TransformStateAffect;
    type.Flags().Value("Location", Location).Value("Rotation", Rotation).Value("Scale", Scale).Value("Full", Full);
}

void Describe(Engine::EnumBuilder<TransformState::Space>& type) {
    type.Names({"World", "Local"});
}

void TransformState::Describe(Engine::TypeBuilder<TransformState>& type) {
    type.Field("location", &TransformState::location)
        .Field("rotation", &TransformState::rotation)
        .Field("scale", &TransformState::scale)
        .Field("space", &TransformState::space);
}

TransformState TransformState::GetLocal(const Node& node) {
    return {node.LocalPosition(), node.LocalRotation(), node.LocalScale(), Space::Local};
}

TransformState TransformState::GetWorld(const Node& node) {
    return {node.Position(), node.Rotation(), node.LossyScale(), Space::World};
}

// Nodes under the same parent can be compared by local values, which do not change when that
// parent moves.
TransformState TransformState::Get(const Node& node, const Node& frame) {
    return node.Parent() == frame.Parent() ? GetLocal(node) : GetWorld(node);
}

// Both states must be in the same space, as the result simply takes over that of `start`. A ratio
// of (1, 0, 0) gives the end's location with the start's rotation and scale.
TransformState TransformState::Lerp(const TransformState& start, const TransformState& end, Vec3 ratio) {
    return {Engine::LerpUnclamped(start.location, end.location, ratio.x), Slerp(start.rotation, end.rotation, ratio.y),
            Engine::LerpUnclamped(start.scale, end.scale, ratio.z), start.space};
}

TransformState TransformState::Lerp(const TransformState& start, const TransformState& end, float ratio) {
    return Lerp(start, end, Vec3::All(ratio));
}

void TransformState::Apply(Node& node, TransformStateAffect affect) const {
    // A part is included if adding its bit changes nothing. For Location and Scale together (5), 5
    // | 4 is 5, so the scale is written, while 5 | 2 is 7, so the rotation is not.
    const auto affects = [&](TransformStateAffect part) { return (affect | part) == affect; };
    const bool isLocal = space == Space::Local;
    if (affects(TransformStateAffect::Location)) {
        isLocal ? node.SetLocalPosition(location) : node.SetPosition(location);
    }
    if (affects(TransformStateAffect::Rotation)) {
        isLocal ? node.SetLocalRotation(rotation) : node.SetRotation(rotation);
    }
    if (affects(TransformStateAffect::Scale)) {
        isLocal ? node.SetLocalScale(scale) : node.SetLossyScale(scale);
    }
}

// The scale is multiplied as well, so a factor of 0 gives a scale of 0 and not 1. The state's own
// space is not consulted.
TransformState TransformState::Scale(float factor) const {
    return {location * factor, Slerp({}, rotation, factor), scale * factor, Space::World};
}
