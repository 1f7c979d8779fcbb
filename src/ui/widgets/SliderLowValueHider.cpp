/*
 * Each frame compares the slider's value with a small threshold and switches the fill's node on
 * above it and off otherwise, so a value equal to the threshold hides the fill.
 */
#include "ui/widgets/SliderLowValueHider.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"
#include "engine/widgets/Slider.h"

namespace {

constexpr float kHighestHiddenValue = 0.02f;

}  // namespace

ULVARO_REGISTER(SliderLowValueHider);

void SliderLowValueHider::Describe(Engine::TypeBuilder<SliderLowValueHider>& /*type*/) {}

void SliderLowValueHider::EachFrame() {
    const auto slider = GetNode().Find<Engine::Slider>();
    slider->fill->GetNode().SetActive(slider->GetValue() > kHighestHiddenValue);
}
