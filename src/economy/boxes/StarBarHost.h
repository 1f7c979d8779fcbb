#pragma once

#include "engine/scene/Component.h"

/// Marks a screen over which the star bar belongs, for as long as it is enabled.
class StarBarHost : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<StarBarHost>& type);

    /// How far above its usual place the bar sits on this screen.
    float lift = 0;

private:
    void WhenEnabled() override;
    void WhenDisabled() override;
};

/// Fades the canvas group beside it in while there is a host, and out otherwise. The bar itself has to stay active,
/// since it follows every game.
class StarBarFader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<StarBarFader>& type);

private:
    void EachFrame() override;

    float lift = 0;
};
