#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vector.h"

// A pointer event goes to the nearest node, at or above the one that was hit, with an enabled handler of its kind.
// Every such handler on that node hears it.
namespace Engine {

class Node;

struct PointerEvent {
    /// Where the pointer is, and where it went down, in the world.
    Vec3 position;
    Vec3 pressPosition;
    /// The node that the pointer went down on.
    Ref<Node> hit;
};

class PressHandler {
public:
    virtual ~PressHandler() = default;
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    /// The press is over: released anywhere, or taken by another node's drag.
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    /// Follows the up, for a press that was released where it began.
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    /// The pointer went down, and may or may not be dragged.
    virtual void OnDragPossible(const PointerEvent& /*event*/) {}
    virtual void OnDragBegin(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnDragEnd(const PointerEvent& /*event*/) {}
};

class WheelHandler {
public:
    virtual ~WheelHandler() = default;
    /// Positive is away from the user.
    virtual void OnWheel(float notches) = 0;
};

}  // namespace Engine
