#pragma once

#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "profile/lum/BlendEnd.h"

namespace Lum {

namespace LumU {

/// A table from ratios to pose offsets.
using DictumFB = std::map<float, BlendEnd>;

}  // namespace LumU

/// How one bone moves with a blender's ratio: offsets from its rest pose at chosen ratios, and straight lines between.
struct Blend {
    static void Describe(Engine::TypeBuilder<Blend>& type);

    /// The offset at a ratio. Only keys from 0 to 1 are blended between; throws when several keys all lie outside.
    BlendEnd GetBlendEnd(float ratio) const;
    BlendEnd GetBlended(const BlendEnd& base, float ratio) const;

    /// Poses the bone from its rest pose.
    void DisplayBlend(float ratio) const;
    /// Poses the bone on top of what another blend has done to it.
    void DisplayBlendAdditive(float ratio) const;
    void DisplayOrigin() const;
    void SetCurrentTransformAsDefaultTransform();

    void SetBlendEnd(float ratio, const BlendEnd& offset) { blendEnds[ratio] = offset; }
    bool HasKeyAt(float ratio) const { return blendEnds.contains(ratio); }
    void Clear(float ratio) { blendEnds.erase(ratio); }
    std::vector<float> GetRatios() const;

    Engine::Ref<Engine::Node> affected;
    LumU::DictumFB blendEnds;
    BlendAffect affects = BlendAffect::All;
    /// The rest pose: where content has placed the bone.
    BlendEnd origin;
};

}  // namespace Lum
