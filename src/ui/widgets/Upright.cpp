/*
 * Sets the node's rotation back to the default value on enabling and again in each late frame.
 */
#include "ui/widgets/Upright.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

ULVARO_REGISTER(Upright);

void Upright::Describe(Engine::TypeBuilder<Upright>& /*type*/) {}

void Upright::Straighten() {
    GetNode().SetRotation({});
}
