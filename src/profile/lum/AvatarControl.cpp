/*
 * Dresses a rig by swapping parts in and out by the space they occupy. Parts are looked up afresh
 * below the rig's node at each call, while a separate list records the templates in use. Putting a
 * part on removes the former one, instantiates the template under the set of its type, embeds it,
 * and then lets the other parts, the expressions and the visual spaces catch up. Taking a part off
 * separates it and its dependencies before their nodes are discarded.
 */
#include "profile/lum/AvatarControl.h"

#include <algorithm>
#include <optional>

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponent.h"
#include "profile/lum/BlendEnd.h"
#include "profile/lum/ExpressionManager.h"
#include "profile/lum/LumU.h"
#include "profile/lum/VisualSpace.h"

namespace Lum {

ULVARO_REGISTER(AvatarControl);

void AvatarControl::Describe(Engine::TypeBuilder<AvatarControl>& type) {
    type.Method("SetAvatarComponent", &AvatarControl::SetAvatarComponent)
        .Method("RemoveComponent", &AvatarControl::RemoveComponent);
}

AvatarComponent& AvatarControl::SetAvatarComponent(AvatarComponent& partTemplate) {
    const auto existing = GetAvatarComponent(partTemplate.Space());
    if (existing && existing->Template() == &partTemplate) {
        return *existing;
    }
    // Looked up before anything is removed, so that a missing set leaves the former part in place.
    const auto set = GetAvatarComponentSet(partTemplate.SetType());
    if (!set) {
        throw std::logic_error(
            Engine::Format("'{}' has no active set for its {}", GetNode().Path(), partTemplate.Space()));
    }
    std::optional<BlendEnd> formerPose;
    if (existing) {
        // Must be read before the part is destroyed. It then overrides the placement that the new
        // instance took from its template, so a part that was moved keeps its pose when exchanged.
        formerPose = BlendEnd::Get(existing->GetNode());
        DestroyComponent(*existing);
    }

    AvatarComponent& part = partTemplate.InstantiateBelow(set->GetNode());
    if (formerPose) {
        formerPose->Apply(part.GetNode());
    }
    // The dependencies go first, so that the part finds their targets when it is embedded itself.
    part.UnpackDependencies();
    part.Embed();
    // Added only now, because destroying the former part erases the records that have its space.
    avatarComponentTemplates.emplace_back(partTemplate);

    // What followed the former part would otherwise hang in the air until the rig is next embedded.
    for (const auto& other : GetAvatarComponents()) {
        other->AttachTargets();
    }
    if (expressionManager) {
        expressionManager->InitializeBlenderSets();
    }
    VisualSpace::UpdateVisualSpaces(*this);
    return partTemplate;
}

Engine::Ref<AvatarComponent> AvatarControl::GetAvatarComponent(std::string_view space) const {
    const auto parts = GetAvatarComponents();
    const auto found = std::ranges::find_if(parts, [&](const auto& part) { return part->OccupiesSpace(space); });
    return found != parts.end() ? *found : nullptr;
}

std::vector<Engine::Ref<AvatarComponent>> AvatarControl::GetAvatarComponents() const {
    return GetNode().FindAllBelow<AvatarComponent>();
}

Engine::Ref<AvatarComponentSet> AvatarControl::GetAvatarComponentSet(AvatarComponentSet::Type type) const {
    const auto sets = GetNode().FindAllBelow<AvatarComponentSet>();
    const auto found = std::ranges::find(sets, type, &AvatarComponentSet::type);
    return found != sets.end() ? *found : nullptr;
}

void AvatarControl::RemoveComponent(std::string_view space) {
    auto parts = GetAvatarComponents();
    // Keeps every part of that space, in the order found. If the last one is protected, nothing is
    // removed, even when an earlier one is not.
    std::erase_if(parts, [&](const auto& part) { return !part->OccupiesSpace(space); });
    if (!parts.empty() && !HasDependencyProtection(*parts.back())) {
        DestroyComponent(*parts.back());
        VisualSpace::UpdateVisualSpaces(*this);
    }
}

void AvatarControl::RemoveComponentTemplate(const AvatarComponent& partTemplate) {
    // Only a template on record leads to a removal, which then goes by its space.
    if (std::ranges::any_of(avatarComponentTemplates, [&](const auto& each) { return each == &partTemplate; })) {
        RemoveComponent(partTemplate.Space());
    }
}

void AvatarControl::DestroyComponent(AvatarComponent& part) {
    part.Separate();
    // Dependencies may have dependencies of their own, so each is taken off in the same way, with
    // its record. One that is already gone is skipped.
    for (const auto& dependency : part.GetDependencies()) {
        if (dependency) {
            DestroyComponent(*dependency);
        }
    }
    // Compares the whole text of the space, so a record for "Hat Hair" outlasts the removal of a
    // part whose space is "Hat".
    std::erase_if(avatarComponentTemplates, [&](const auto& each) { return each->Space() == part.Space(); });
    LumU::Discard(part.GetNode());
}

bool AvatarControl::HasDependencyProtection(const AvatarComponent& part) const {
    return std::ranges::any_of(GetAvatarComponents(), [&](const auto& owner) {
        return std::ranges::any_of(owner->GetDependencies(), [&](const auto& each) { return each == &part; });
    });
}

void AvatarControl::EmbedAll() {
    for (const auto& part : GetAvatarComponents()) {
        part->Embed();
    }
}

void AvatarControl::SeparateAll() {
    for (const auto& part : GetAvatarComponents()) {
        part->Separate();
    }
}

void AvatarControl::WhenCreated() {
    expressionManager = GetNode().FindBelow<ExpressionManager>();
    for (const auto& part : GetAvatarComponents()) {
        // Parts built into the rig have no template and so are not on record;
        // RemoveComponentTemplate cannot reach them, but RemoveComponent can.
        if (part->Template()) {
            avatarComponentTemplates.push_back(part->Template());
        }
    }
}

}  // namespace Lum
