#pragma once

#include "engine/scene/Component.h"

namespace Lum {

/// Fades the sprite on its node in as two nodes part in height, so that a blender, which only moves bones, can fade it.
class AlphaFader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<AlphaFader>& type);

private:
    void EachFrame() override;

    Engine::Ref<Engine::Node> transform1;
    Engine::Ref<Engine::Node> transform2;
    float multiplier = 1;
    /// The gap up to which the sprite is invisible, in tenths of a world unit.
    float threshold = 1;
    float offset = 0;
};

}  // namespace Lum
