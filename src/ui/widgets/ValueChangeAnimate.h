#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Clip;
class RichText;
}  // namespace Engine

namespace Tamsel {
class Animatable;
class Effect;
}  // namespace Tamsel

/// Draws the eye to the text on its node whenever that changes, and when it is first shown, with the animatable and the
/// effect beside it.
class ValueChangeAnimate : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<ValueChangeAnimate>& type);

private:
    void WhenCreated() override;
    void EachFrame() override;

    void OnChange();

    Engine::Ref<Engine::Clip> valueChangeAnimation;

    Engine::Ref<Engine::RichText> trackText;
    Engine::Ref<Tamsel::Animatable> animatable;
    Engine::Ref<Tamsel::Effect> effect;
    std::string lValue;
};
