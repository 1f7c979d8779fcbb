/*
 * Answers a press by showing an effect at the pointer and nudging the pulsers it finds from its
 * node.
 */
#include "economy/map/MapTapEffectDisplay.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "ui/framework/Effect.h"
#include "ui/widgets/Pulser.h"

ULVARO_REGISTER(MapTapEffectDisplay);

void MapTapEffectDisplay::Describe(Engine::TypeBuilder<MapTapEffectDisplay>& type) {
    type.Field("effect", &MapTapEffectDisplay::effect).Field("phaseOffset", &MapTapEffectDisplay::phaseOffset);
}

void MapTapEffectDisplay::OnPointerDown(const Engine::PointerEvent& event) {
    effect->ShowAndDieAt(event.position);
    // Looked up at each press, so pulsers added later are nudged too.
    for (const auto& pulser : GetNode().FindAllBelow<Pulser>()) {
        pulser->Nudge(phaseOffset);
    }
}
