/*
 * Carries the height of a bone through to a value, once per change. Each frame an Influencer reads
 * its slider, maps a new reading onto its range and calls OnChange, which a subclass fills in.
 */
#include "profile/lum/Influencer.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/lum/RenderIndex.h"

namespace Lum {

ULVARO_REGISTER(BoneSlider);
ULVARO_REGISTER(Influencer);
ULVARO_REGISTER(SortingInfluencer);

void BoneSlider::Describe(Engine::TypeBuilder<BoneSlider>& type) {
    type.Base<Engine::Component>();
}

float BoneSlider::GetValue() const {
    return GetNode().Child(0).LocalPosition().y;
}

void BoneSlider::Constrain() {
    // Also sets x and z to 0, so sideways movement is dropped.
    GetNode().Child(0).SetLocalPosition({0, Engine::Clamp01(GetValue()), 0});
}

void Influencer::Describe(Engine::TypeBuilder<Influencer>& type) {
    type.Field("slider", &Influencer::slider).Field("min", &Influencer::min).Field("max", &Influencer::max);
}

void Influencer::Change(float sliderValue) {
    // With min 10 and max 20, a slider at 0.25 gives 12.5.
    value = Engine::Lerp(min, max, sliderValue);
    OnChange();
}

void Influencer::EachFrame() {
    if (slider && slider->GetValue() != lValue) {
        lValue = slider->GetValue();
        Change(lValue);
    }
}

void SortingInfluencer::Describe(Engine::TypeBuilder<SortingInfluencer>& type) {
    type.Base<Influencer>();
}

void SortingInfluencer::OnChange() {
    // The cast drops the fraction, so 12.5 sorts at 12.
    SetSortingOrder(GetNode(), static_cast<int>(Value()));
}

}  // namespace Lum
