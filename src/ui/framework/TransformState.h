#pragma once

#include "engine/math/Quaternion.h"

namespace Engine {
class Node;
}

/// The parts of a `TransformState` that are written.
enum class TransformStateAffect { Location = 1, Rotation = 2, Scale = 4, Full = 7 };

constexpr TransformStateAffect operator|(TransformStateAffect a, TransformStateAffect b) {
    return static_cast<TransformStateAffect>(static_cast<int>(a) | static_cast<int>(b));
}

/// A snapshot of a node's placement, in the world or in its parent's space.
struct TransformState {
    enum class Space { World, Local };

    static constexpr TransformStateAffect FullAffect = TransformStateAffect::Full;
    static const TransformState normal;

    static void Describe(Engine::TypeBuilder<TransformState>& type);

    static TransformState GetLocal(const Engine::Node& node);
    static TransformState GetWorld(const Engine::Node& node);
    /// The state of `node` in a space that `frame` shares: local between siblings, and otherwise the world.
    static TransformState Get(const Engine::Node& node, const Engine::Node& frame);

    /// The ratio's x, y and z are for the location, rotation and scale, and may leave 0 to 1.
    static TransformState Lerp(const TransformState& start, const TransformState& end, Engine::Vec3 ratio);
    static TransformState Lerp(const TransformState& start, const TransformState& end, float ratio);

    void Apply(Engine::Node& node, TransformStateAffect affect = FullAffect) const;
    /// Every part taken `factor` times, as a world state.
    TransformState Scale(float factor) const;

    Engine::Vec3 location;
    Engine::Quaternion rotation;
    Engine::Vec3 scale{1, 1, 1};
    Space space = Space::World;
};

void Describe(Engine::EnumBuilder<TransformStateAffect>& type);
void Describe(Engine::EnumBuilder<TransformState::Space>& type);
