/*
 * Poses bones from one ratio and keeps that ratio in step with a linked blender. On each update
 * the ratio is exchanged first and the blends are displayed after, so the bones show the new
 * value. The set reached through blendManager records which bones are already posed in the pass,
 * which decides between posing from rest and adding. Links are found by name, at start and again
 * after a rename.
 */
#include "profile/lum/Blender.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/BlenderSet.h"
#include "profile/lum/LumU.h"

namespace Lum {

namespace {

constexpr std::string_view kHorizontalKeyword = "Horizontal";
constexpr std::string_view kVerticalKeyword = "Vertical";

Engine::Ref<Blender> FindNamed(const Engine::Node& root, std::string_view name) {
    const auto blenders = root.FindAllBelow<Blender>();
    // Both names are lowered, so letter case does not matter; of several matches the first one
    // found is taken.
    const auto found =
        std::ranges::find(blenders, LumU::Lowered(name), [](const auto& each) { return LumU::Lowered(each->name); });
    return found != blenders.end() ? *found : nullptr;
}

}  // namespace

ULVARO_REGISTER(Blender);

Engine::Ref<Blender> Blender::Blender2D::Other(const Blender& blender) const {
    if (horizontal == &blender) {
        return vertical;
    }
    return vertical == &blender ? horizontal : nullptr;
}

void Blender::Describe(Engine::TypeBuilder<Blender>& type) {
    type.Field("name", &Blender::name)
        .Field("ratio", &Blender::ratio)
        .Field("blends", &Blender::blends)
        .Field("activePropagator", &Blender::activePropagator)
        .Field("propagationKeyword", &Blender::propagationKeyword);
}

void Blender::UpdateBlender() {
    if (displayBlended) {
        PropagateBlendValue();
        DisplayBlendTransforms();
    }
}

void Blender::DisplayBlendTransforms() const {
    for (const Blend& blend : blends) {
        BlenderSet& set = *blendManager->BlendSet();
        // If two blends move the same bone by 1 and 2 along x, the first puts it at rest plus 1
        // and the second at rest plus 3. Posing the second from rest would lose the first.
        if (set.IsOverriden(blend)) {
            blend.DisplayBlendAdditive(ratio);
        } else {
            blend.DisplayBlend(ratio);
            set.Override(blend);
        }
    }
}

void Blender::DisplayDefaultTransforms() const {
    std::ranges::for_each(blends, &Blend::DisplayOrigin);
}

void Blender::SetCurrentTransformsAsDefaultTransforms() {
    std::ranges::for_each(blends, &Blend::SetCurrentTransformAsDefaultTransform);
}

bool Blender::IsPropagated() const {
    return LumU::Lowered(name).starts_with(LumU::Lowered(propagationKeyword));
}

Engine::Ref<Blender> Blender::GetPropagationBlender() const {
    if (!IsPropagated()) {
        return nullptr;
    }
    // "Propagate Joy" is lowered and stripped to "joy", which then matches a blender named "Joy".
    return FindNamed(GetBlendControl(), LumU::Without(LumU::Lowered(name), LumU::Lowered(propagationKeyword)));
}

std::optional<Blender::Blender2D> Blender::GetBlender2D() {
    const bool isHorizontal = name.find(kHorizontalKeyword) != std::string::npos;
    const std::string stem = LumU::Without(name, isHorizontal ? kHorizontalKeyword : kVerticalKeyword);
    const std::string partnerName =
        std::string(LumU::Trimmed(stem)).append(" ").append(isHorizontal ? kVerticalKeyword : kHorizontalKeyword);
    // "Look Horizontal" leaves "Look " as its stem and looks for "Look Vertical". A name with
    // neither keyword equals its stem and has no partner. Unlike the search, the keyword test
    // heeds letter case.
    const auto partner = stem != name ? FindNamed(blendManager->BlendSet()->GetNode(), partnerName) : nullptr;
    if (!partner) {
        return std::nullopt;
    }
    return isHorizontal ? Blender2D{this, partner} : Blender2D{partner, this};
}

void Blender::WhenLoaded() {
    GetNode().SetName(name);
    // The rest poses are taken here, so the bones must not be posed by a blender yet.
    SetCurrentTransformsAsDefaultTransforms();
}

void Blender::WhenCreated() {
    // Lets a blender that arrives after its manager still be tied to one.
    for (const auto& manager : LumU::GetComponentsInParents<BlendManager>(GetNode())) {
        manager->UpdateBlenders();
    }
}

void Blender::WhenStarted() {
    displayBlended = true;
    UpdatePropagationBlender();
}

void Blender::PropagateBlendValue() {
    // lName starts empty, so the first update of a named blender also resolves the link.
    if (name != lName) {
        UpdatePropagationBlender();
        GetNode().SetName(name);
        lName = name;
    }
    if (propagator && activePropagator) {
        propagator->ratio = ratio;
    } else if (propagator) {
        // A passive blender loses any ratio set on it directly at its next update.
        ratio = propagator->ratio;
    }
}

Engine::Node& Blender::GetBlendControl() const {
    Engine::Ref<Engine::Node> node = GetNode();
    // The search starts above the blender's own node, so a rig on that same node is passed over if
    // it has a parent.
    while (node->Parent() && (node == &GetNode() || !node->Find<AvatarControl>())) {
        node = node->Parent();
    }
    return *node;
}

}  // namespace Lum
