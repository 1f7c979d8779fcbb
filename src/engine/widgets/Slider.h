#pragma once

#include "engine/base/Signal.h"
#include "engine/scene/ActionList.h"
#include "engine/scene/Component.h"

namespace Engine {

class Rect;

/// Shows a value from 0 to 1 as a bar that fills from the left, with an optional handle at the end of the fill. Each of
/// the two spans its own parent.
class Slider : public Component {
public:
    static void Describe(TypeBuilder<Slider>& type);

    float GetValue() const { return value; }
    /// Held to 0 to 1. Listeners hear of a real change only.
    void SetValue(float newValue);

    Ref<Rect> fill;
    Ref<Rect> handle;
    /// Runs before `valueChanged`.
    ActionList onValueChanged;
    Signal<float> valueChanged;

private:
    void WhenEnabled() override { ShowValue(); }
    void ShowValue();

    float value = 0;
};

}  // namespace Engine
