#pragma once

#include "engine/graphics/Camera.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Input.h"

/// The point of the screen at the middle of a node's rectangle, moved by some of the node's units.
inline Engine::Vec2 ScreenPointOf(const Engine::Node& node, Engine::Vec2 offset = {}) {
    const Engine::Vec2 local = node.GetRect()->LocalArea().Center() + offset;
    return Engine::Camera::Main().WorldToScreen(node.LocalToWorld().Point(Engine::Vec3::Of(local)));
}

/// Queues a tap there for the next frame. It lands on whatever is on top.
inline void QueueTap(const Engine::Node& node, Engine::Vec2 offset = {}) {
    Engine::Input::Main().PressPointer(ScreenPointOf(node, offset));
    Engine::Input::Main().ReleasePointer(ScreenPointOf(node, offset));
}
