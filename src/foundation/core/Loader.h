#pragma once

#include <memory>

#include "engine/scene/Component.h"

namespace Engine {
struct SceneLoad;
class Slider;
}  // namespace Engine

/// Loads the game scene shortly after the start scene has appeared, with a bar that eases after the progress.
class Loader : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Loader>& type);

    void Load();

private:
    void WhenStarted() override;
    void EachFixedStep() override;

    Engine::Ref<Engine::Slider> progress;
    std::shared_ptr<const Engine::SceneLoad> loading;
};
