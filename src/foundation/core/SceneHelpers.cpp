#include "foundation/core/SceneHelpers.h"

#include "engine/graphics/Camera.h"
#include "engine/reflection/Type.h"

namespace Core {

Engine::Vec3 Transform(Engine::Vec3 position, const Engine::Node& from, const Engine::Node& to) {
    return to.WorldToLocal().Point(from.LocalToWorld().Point(position));
}

Engine::Vec2 WorldPositionToGUIPosition(Engine::Vec3 worldPosition) {
    const Engine::Camera& camera = Engine::Camera::Main();
    const Engine::Vec2 point = camera.WorldToScreen(worldPosition);
    return {point.x, camera.ScreenSize().y - point.y};
}

bool IsList(const Engine::Type& type) {
    return type.kind == Engine::Kind::List;
}

}  // namespace Core
