/*
 * Gives reflection the Rank names, in the enum's own order.
 */
#include "goods/stars/Ranker.h"

#include "engine/reflection/Reflect.h"

void Describe(Engine::EnumBuilder<Rank>& type) {
    type.Names({"None", "One", "Two", "Three", "Superb", "Perfect"});
}
