/*
 * Copies the reflected float, rounded to an int, into the node's sorting group each frame, which
 * overwrites an order that other code has set there.
 */
#include "ui/widgets/SortOrderAnimator.h"

#include "engine/graphics/SortingGroup.h"
#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(SortOrderAnimator);

void SortOrderAnimator::Describe(Engine::TypeBuilder<SortOrderAnimator>& type) {
    type.Field("order", &SortOrderAnimator::order);
}

void SortOrderAnimator::EachFrame() {
    GetNode().Find<Engine::SortingGroup>()->sortingOrder = Engine::RoundToInt(order);
}
