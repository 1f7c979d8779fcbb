#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class Asset;
class Sprite;
}  // namespace Engine

/// Brings the game up when its scene is created: the managers on active nodes at or below its own, in scene order, then
/// the `Singleton` assets, then the managers' second pass.
class Initializer : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Initializer>& type);

    /// Initialises the assets alone.
    void EditorInitialize();

private:
    void WhenCreated() override;

    Engine::Ref<Engine::Sprite> cursor;
    int frameRate = 60;
    std::vector<Engine::Ref<Engine::Asset>> singletonAssets;
};
