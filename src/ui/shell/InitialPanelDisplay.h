#pragma once

#include "engine/scene/Component.h"

/// Plays the entry clip of the `Animatable` beside it, a while after the panel first appears.
class InitialPanelDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<InitialPanelDisplay>& type);

private:
    void WhenStarted() override;

    float initialPanelDelay = 0;
};
