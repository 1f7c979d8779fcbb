/*
 * Writes a log line for each drag event and does nothing else with the gesture.
 */
#include "match/board/SwipeOperator.h"

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(SwipeOperator);

void SwipeOperator::Describe(Engine::TypeBuilder<SwipeOperator>& /*type*/) {}

void SwipeOperator::OnDrag(const Engine::PointerEvent& /*event*/) {
    Engine::Log::Info("Dragging");
}
