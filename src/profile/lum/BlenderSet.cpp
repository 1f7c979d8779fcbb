/*
 * Runs the blenders below a node in passes and ties them to their manager. A pass forgets which
 * bones were posed, then lets each blender pose or add to its bones and mark them through
 * Override. BlendManager finds the set and gives itself to blenders that have no manager, which
 * they need in order to reach the set while posing.
 */
#include "profile/lum/BlenderSet.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "engine/scene/Node.h"
#include "profile/lum/Blender.h"

namespace Lum {

ULVARO_REGISTER(BlenderSet);
ULVARO_REGISTER(BlendManager);
ULVARO_REGISTER(KeepSmoothOverStep);

void BlenderSet::Describe(Engine::TypeBuilder<BlenderSet>& type) {
    type.Field("update", &BlenderSet::update);
}

void BlenderSet::UpdateBlenderSet() {
    // Without this, bones would still count as posed from the last pass, and offsets would pile up
    // frame after frame.
    originsOverriden.clear();
    // Uses the stored list, so blenders added later join only after UpdateBlenders; the display
    // pass below searches afresh.
    std::ranges::for_each(blenders, &Blender::UpdateBlender);
}

void BlenderSet::UpdateBlenderSetWithDisplay() {
    originsOverriden.clear();
    std::ranges::for_each(GetBlenders(), &Blender::DisplayBlendTransforms);
}

void BlenderSet::UpdatePropagationBlenders() const {
    std::ranges::for_each(GetBlenders(), &Blender::UpdatePropagationBlender);
}

std::vector<Engine::Ref<Blender>> BlenderSet::GetBlenders() const {
    return GetNode().FindAllBelow<Blender>();
}

bool BlenderSet::IsOverriden(const Blend& blend) const {
    return std::ranges::find(originsOverriden, blend.affected) != originsOverriden.end();
}

void BlenderSet::Override(const Blend& blend) {
    originsOverriden.push_back(blend.affected);
}

void BlenderSet::WhenStarted() {
    // A part put on late in a frame would otherwise be drawn once at rest, with every mouth showing.
    if (update) {
        UpdateBlenderSet();
    }
}

void BlenderSet::EachFrame() {
    if (update) {
        UpdateBlenderSet();
    } else if (updateSteps > 0) {
        // Steps are used up only while update is off.
        --updateSteps;
        UpdateBlenderSet();
    }
}

void BlendManager::Describe(Engine::TypeBuilder<BlendManager>& type) {
    type.Base<Engine::Component>();
}

void BlendManager::UpdateBlenders() {
    blendSet = GetNode().FindBelow<BlenderSet>();
    if (!blendSet) {
        return;
    }
    for (const auto& blender : blendSet->GetBlenders()) {
        // A blender keeps the first manager that claims it.
        if (!blender->blendManager) {
            blender->blendManager = this;
        }
    }
}

bool BlendManager::HasBlenders() const {
    // An empty set also gives false, since all_of holds for an empty list.
    return blendSet && !std::ranges::all_of(blendSet->GetBlenders(), &Blender::IsPropagated);
}

void KeepSmoothOverStep::Describe(Engine::TypeBuilder<KeepSmoothOverStep>& type) {
    type.Base<Engine::Component>();
}

}  // namespace Lum
