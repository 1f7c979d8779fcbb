#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Rect;
}

/// Lowers and shrinks its node by as much as a notch takes from the top of the screen.
class SafeAreaFollower : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SafeAreaFollower>& type);

private:
    void EachFrame() override;

    /// A rectangle whose anchors are fitted to the safe area.
    Engine::Ref<Engine::Rect> safeArea;
    /// World units down for a whole screen's height lost.
    float yMultiplier = 0;
    /// How much of the shrinking is given back.
    float scaleMultiplier = 1;
};
