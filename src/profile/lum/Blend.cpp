/*
 * Turns a ratio into a bone's pose. GetBlendEnd finds the offset among the sorted keys, GetBlended
 * lays it over a base, and the display methods write the result to the affected node. The base is
 * origin or, for additive display, the node's current pose, so origin has to hold the rest pose
 * before blending starts.
 */
#include "profile/lum/Blend.h"

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"

namespace Lum {

void Blend::Describe(Engine::TypeBuilder<Blend>& type) {
    type.Field("affected", &Blend::affected)
        .Field("blendEnds", &Blend::blendEnds)
        .Field("affects", &Blend::affects)
        .Field("origin", &Blend::origin);
}

BlendEnd Blend::GetBlendEnd(float ratio) const {
    if (const auto exact = blendEnds.find(ratio); exact != blendEnds.end()) {
        return exact->second;
    }
    // A lone key applies at whatever ratio, even from outside 0 to 1, and an empty table gives the
    // neutral offset.
    if (blendEnds.size() < 2) {
        return blendEnds.empty() ? BlendEnd::normal : blendEnds.begin()->second;
    }
    const auto first = blendEnds.lower_bound(0);
    const auto pastLast = blendEnds.upper_bound(1);
    if (first == pastLast) {
        throw std::out_of_range("Key is not registered in Dictum");
    }
    const auto right = blendEnds.lower_bound(Engine::Clamp01(ratio));
    if (right == first) {
        return first->second;
    }
    const auto left = std::prev(right);
    // Past the last usable key its offset holds: with keys 0 and 0.5, a ratio of 0.8 gives the
    // offset at 0.5, while 0.25 goes on to blend halfway.
    if (right == pastLast) {
        return left->second;
    }
    return BlendEnd::Lerp(left->second, right->second, Engine::InverseLerp(left->first, right->first, ratio));
}

BlendEnd Blend::GetBlended(const BlendEnd& base, float ratio) const {
    const BlendEnd moved = base.Add(GetBlendEnd(ratio));
    return {Affects(affects, BlendAffect::Location) ? moved.location : base.location,
            Affects(affects, BlendAffect::Rotation) ? moved.rotation : base.rotation,
            Affects(affects, BlendAffect::Scale) ? moved.scale : base.scale};
}

void Blend::DisplayBlend(float ratio) const {
    // Components left out of affects are written as well, which puts them back at rest.
    GetBlended(origin, ratio).Apply(*affected);
}

void Blend::DisplayBlendAdditive(float ratio) const {
    GetBlended(BlendEnd::Get(*affected), ratio).Apply(*affected);
}

void Blend::DisplayOrigin() const {
    origin.Apply(*affected);
}

void Blend::SetCurrentTransformAsDefaultTransform() {
    origin = BlendEnd::Get(*affected);
}

std::vector<float> Blend::GetRatios() const {
    std::vector<float> ratios;
    for (const auto& [ratio, offset] : blendEnds) {
        ratios.push_back(ratio);
    }
    return ratios;
}

}  // namespace Lum
