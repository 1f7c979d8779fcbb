#pragma once

#include "engine/scene/Component.h"

namespace Lum {

class AvatarComponent;

/// An anchor inside a part that other parts can follow. Its name is its node's.
class Target : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Target>& type);

    /// The part that the target lies in, or empty.
    Engine::Ref<AvatarComponent> GetAvatarComponent() const;
};

/// Marks a node that groups targets.
class TargetSet : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TargetSet>& type);
};

/// Marks the root of a hierarchy of bones. An attach below it says in its name that it is not posed by hand.
class BlendBones : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<BlendBones>& type);
};

}  // namespace Lum
