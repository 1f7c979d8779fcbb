#pragma once

#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

/// Marks the table as a surface that can be swiped. It only notes each drag in the log; the pits take the taps.
class SwipeOperator : public Engine::Component, public Engine::DragHandler {
public:
    static void Describe(Engine::TypeBuilder<SwipeOperator>& type);

    void OnDrag(const Engine::PointerEvent& event) override;
};
