#include "foundation/core/SceneHelpers.h"

#include "engine/reflection/Type.h"

namespace Core {

Engine::Vec3 Transform(Engine::Vec3 position, const Engine::Node& from, const Engine::Node& to) {
    return to.WorldToLocal().Point(from.LocalToWorld().Point(position));
}

bool IsList(const Engine::Type& type) {
    return type.kind == Engine::Kind::List;
}

}  // namespace Core
