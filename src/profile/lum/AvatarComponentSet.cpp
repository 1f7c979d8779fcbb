/*
 * Describes the type of a set for reflection, with the enum's names listed in the order of its
 * values.
 */
#include "profile/lum/AvatarComponentSet.h"

#include "engine/reflection/Reflect.h"

namespace Lum {

ULVARO_REGISTER(AvatarComponentSet);

void AvatarComponentSet::Describe(Engine::TypeBuilder<AvatarComponentSet>& builder) {
    builder.Field("type", &AvatarComponentSet::type);
}

void Describe(Engine::EnumBuilder<AvatarComponentSet::Type>& type) {
    type.Names({"Feature", "Accessory"});
}

}  // namespace Lum
