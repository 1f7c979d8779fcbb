#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class RichText;
}

/// Shows a value out of a total, such as the stars won in a region.
class RatioDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<RatioDisplay>& type);

    /// The layout fits the new texts before this returns.
    void DisplayRatio(int value, int total);

private:
    Engine::Ref<Engine::RichText> valueText;
    Engine::Ref<Engine::RichText> totalText;
};
