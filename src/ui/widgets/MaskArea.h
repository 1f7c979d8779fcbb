#pragma once

#include "engine/scene/Component.h"

namespace Engine {
class Rect;
}

/// Takes in every image below its parent that enters an area, so that the mask on its own node clips it from then on.
class MaskArea : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<MaskArea>& type);

private:
    void WhenCreated() override;
    void EachFrame() override;

    Engine::Ref<Engine::Rect> areaToMask;

    Engine::Ref<Engine::Node> transformToMonitor;
};
