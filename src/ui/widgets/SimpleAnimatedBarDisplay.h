#pragma once

#include "engine/scene/Component.h"
#include "ui/widgets/BarMeter.h"

namespace Tamsel {
class Animatable;
}

/// A bar of a `BarMeter` with one clip, which begins lit and ends put out.
class SimpleAnimatedBarDisplay : public Engine::Component, public BarMeter::Bar {
public:
    static void Describe(Engine::TypeBuilder<SimpleAnimatedBarDisplay>& type);

    void OnInitialize(int /*index*/) override {}
    void OnShow() override;
    Tamsel::Callback OnShowAnimated() override;
    void OnHide() override;
    Tamsel::Callback OnHideAnimated() override;
    void OnUpdate(int /*index*/) override {}

private:
    Engine::Ref<Tamsel::Animatable> animatable;
};
