/*
 * Plays the `Animatable` on its own node once, `initialPanelDelay` after the start.
 */
#include "ui/shell/InitialPanelDisplay.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Animatable.h"

ULVARO_REGISTER(InitialPanelDisplay);

void InitialPanelDisplay::Describe(Engine::TypeBuilder<InitialPanelDisplay>& type) {
    type.Base<Component>().Field("initialPanelDelay", &InitialPanelDisplay::initialPanelDelay);
}

void InitialPanelDisplay::WhenStarted() {
    // The `Animatable` is looked up when the delay is over, not when it begins.
    RunAfter(initialPanelDelay, [this] { GetNode().Find<Tamsel::Animatable>()->Play(); });
}
