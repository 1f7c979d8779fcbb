/*
 * Keeps a value within 0 to 1 and shows it by moving anchors. A write stores the value, then
 * redraws, then runs the action list and last triggers the signal.
 */
#include "engine/widgets/Slider.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Rect.h"

namespace Engine {

ULVARO_REGISTER(Slider);

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Property("value", &Slider::GetValue, &Slider::SetValue)
        .Field("fill", &Slider::fill)
        .Field("handle", &Slider::handle)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::SetValue(float newValue) {
    // NaN equals nothing, not even itself, so if stored it would make each later write look like a
    // change.
    newValue = std::isnan(newValue) ? 0 : Clamp01(newValue);
    if (std::exchange(value, newValue) == newValue || !GetNode().IsInScene()) {
        return;
    }
    ShowValue();
    Invoke(onValueChanged, Box::Of(newValue));
    valueChanged.Trigger(newValue);
}

void Slider::ShowValue() {
    if (fill) {
        fill->SetAnchorMax({value, fill->AnchorMax().y});
    }
    if (handle) {
        handle->SetAnchorMin({value, handle->AnchorMin().y});
        handle->SetAnchorMax({value, handle->AnchorMax().y});
    }
}

}  // namespace Engine
