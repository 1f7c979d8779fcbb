#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Sprite;
}

/// Gives the image on its node one of several sprites each time the node is enabled, so that the copies of one template
/// look mixed. The sprites are dealt in turn, shared by every variety: the game's random source is kept for play.
class SpriteVariety : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<SpriteVariety>& type);

private:
    void WhenEnabled() override;

    std::vector<Engine::Ref<Engine::Sprite>> sprites;
};
