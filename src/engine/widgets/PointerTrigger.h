#pragma once

#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace Engine {

/// Lets code that is no handler itself hear the presses and drags of a node.
class PointerTrigger : public Component, public PressHandler, public DragHandler {
public:
    static void Describe(TypeBuilder<PointerTrigger>& type);

    void OnPointerDown(const PointerEvent& event) override { down.Trigger(event); }
    void OnPointerUp(const PointerEvent& event) override { up.Trigger(event); }
    void OnDrag(const PointerEvent& event) override { dragged.Trigger(event); }

    Signal<const PointerEvent&> down;
    Signal<const PointerEvent&> up;
    Signal<const PointerEvent&> dragged;
};

}  // namespace Engine
