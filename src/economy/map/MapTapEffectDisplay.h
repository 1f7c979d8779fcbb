#pragma once

#include "engine/math/Curve.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Pointer.h"

namespace Tamsel {
class Effect;
}

/// Lets scenery answer a touch: an effect appears under the finger, and the pulsers at and below the node are stirred.
class MapTapEffectDisplay : public Engine::Component, public Engine::PressHandler {
public:
    static void Describe(Engine::TypeBuilder<MapTapEffectDisplay>& type);

    void OnPointerDown(const Engine::PointerEvent& event) override;

private:
    Engine::Ref<Tamsel::Effect> effect;
    Engine::Curve phaseOffset;
};
