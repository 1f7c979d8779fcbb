/*
 * Derives its node's height and scale each frame from how far the safe area's top anchor falls
 * short of 1.
 */
#include "ui/widgets/SafeAreaFollower.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "foundation/core/Geometry.h"

ULVARO_REGISTER(SafeAreaFollower);

void SafeAreaFollower::Describe(Engine::TypeBuilder<SafeAreaFollower>& type) {
    type.Field("safeArea", &SafeAreaFollower::safeArea)
        .Field("yMultiplier", &SafeAreaFollower::yMultiplier)
        .Field("scaleMultiplier", &SafeAreaFollower::scaleMultiplier);
}

void SafeAreaFollower::EachFrame() {
    const float lost = 1 - safeArea->AnchorMax().y;
    Engine::Node& node = GetNode();
    // Both are set outright, so nothing builds up over frames. A top anchor of 0.9 loses 0.1: with
    // multipliers 5 and 1, y is -0.5 and the scale 0.9 * 1.1 = 0.99.
    node.SetPosition(Core::WithY(node.Position(), -lost * yMultiplier));
    node.SetLocalScale(Engine::Vec3::All((1 - lost) * (lost * scaleMultiplier + 1)));
}
