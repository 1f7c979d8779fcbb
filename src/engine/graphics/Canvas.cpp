/*
 * Keeps the node's rectangle equal to the camera's view, on loading and again on each frame, so
 * that it follows the window's shape.
 */
#include "engine/graphics/Canvas.h"

#include "engine/graphics/Camera.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"

namespace Engine {

ULVARO_REGISTER(Canvas);

void Canvas::Describe(TypeBuilder<Canvas>& /*type*/) {}

void Canvas::FitView() const {
    Node& node = GetNode();
    node.SetLocalScale(Vec3::All(1 / kUnitsPerWorldUnit));
    (node.GetRect() ? *node.GetRect() : node.Add<Rect>()).SetSizeDelta(Camera::Main().ViewSize());
}

}  // namespace Engine
