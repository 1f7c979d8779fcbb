/*
 * Makes the tap handler, which passes this display to its listeners, reachable by name through
 * reflection.
 */
#include "ui/widgets/TappableDisplay.h"

#include "engine/reflection/Reflect.h"

ULVARO_REGISTER(TappableDisplay);

void TappableDisplay::Describe(Engine::TypeBuilder<TappableDisplay>& type) {
    type.Method("OnTapDisplay", &TappableDisplay::OnTapDisplay);
}
