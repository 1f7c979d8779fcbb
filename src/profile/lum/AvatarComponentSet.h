#pragma once

#include "engine/scene/Component.h"

namespace Lum {

/// The node of a rig below which the parts of one type are placed.
class AvatarComponentSet : public Engine::Component {
public:
    enum class Type { Feature, Accessory };

    static void Describe(Engine::TypeBuilder<AvatarComponentSet>& builder);

    Type type = Type::Feature;
};

void Describe(Engine::EnumBuilder<AvatarComponentSet::Type>& type);

}  // namespace Lum
