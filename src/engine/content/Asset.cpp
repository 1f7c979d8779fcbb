/*
 * Registers `Asset` for reflection and describes its `name` field, unsaved and non-public.
 */
#include "engine/content/Asset.h"

#include "engine/reflection/Reflect.h"

namespace Engine {

ULVARO_REGISTER(Asset);

void Asset::Describe(TypeBuilder<Asset>& type) {
    type.Field("name", &Asset::assetName, Unsaved{}, NonPublic{});
}

}  // namespace Engine
