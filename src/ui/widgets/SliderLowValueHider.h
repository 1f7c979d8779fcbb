#pragma once

#include "engine/scene/Component.h"

/// Hides the fill of the slider on its node while that is too short for its rounded ends.
class SliderLowValueHider : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SliderLowValueHider>& type);

private:
    void EachFrame() override;
};
