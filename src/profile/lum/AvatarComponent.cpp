/*
 * Implements a part that can be put on a rig: which spaces it fills, how a template becomes an
 * instance, and what embedding adds to the work of AvatarPiece. An instance remembers its
 * template, by which the rig recognises a part that is already worn and a dependency can be packed
 * back into its template. The parts that it brings along are handled by an
 * AvatarComponentDependencies on the same node, and without one those calls do nothing.
 */
#include "profile/lum/AvatarComponent.h"

#include <algorithm>

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarComponentDependencies.h"
#include "profile/lum/BlendEnd.h"
#include "profile/lum/BlenderSet.h"
#include "profile/lum/LumU.h"
#include "profile/lum/TraitDefiner.h"

namespace Lum {

ULVARO_REGISTER(AvatarComponent);

void AvatarComponent::Describe(Engine::TypeBuilder<AvatarComponent>& builder) {
    builder.Base<AvatarPiece>()
        .Field("type", &AvatarComponent::type)
        .Field("space", &AvatarComponent::space)
        .Field("template", &AvatarComponent::madeFrom);
}

std::vector<std::string> AvatarComponent::Spaces() const {
    // Starts with one empty name, so an empty space gives one empty name and not an empty list.
    // "Hat Hair" gives "Hat" and "Hair".
    std::vector<std::string> names(1);
    for (const char letter : LumU::Trimmed(space)) {
        if (letter == ' ') {
            names.emplace_back();
        } else {
            names.back() += letter;
        }
    }
    return names;
}

bool AvatarComponent::OccupiesSpace(std::string_view query) const {
    // " hat " thus matches a part whose space is "Hat Hair", while "hat hair" does not, as it is
    // compared with one name at a time.
    const std::string wanted = LumU::Lowered(LumU::Trimmed(query));
    return std::ranges::any_of(Spaces(), [&](const std::string& name) { return LumU::Lowered(name) == wanted; });
}

AvatarComponent& AvatarComponent::InstantiateBelow(Engine::Node& parent) {
    AvatarComponent& instance = *Engine::Instantiate(*this, parent);
    instance.madeFrom = this;
    BlendEnd::Get(GetNode()).ApplyInWorld(instance.GetNode());
    return instance;
}

std::vector<Engine::Ref<AvatarComponent>> AvatarComponent::GetDependencies() const {
    const auto list = GetNode().Find<AvatarComponentDependencies>();
    return list ? list->Dependencies() : std::vector<Engine::Ref<AvatarComponent>>();
}

void AvatarComponent::UnpackDependencies() {
    if (const auto list = GetNode().Find<AvatarComponentDependencies>()) {
        list->UnpackDependencies();
    }
}

void AvatarComponent::PackDependencies() {
    if (const auto list = GetNode().Find<AvatarComponentDependencies>()) {
        list->PackDependencies();
    }
}

void AvatarComponent::Embed() {
    // The base links the attaches and exchanges submissions first, so the traits and blenders are
    // updated on a part that already holds what it borrowed.
    AvatarPiece::Embed();
    UpdateTraits();
    UpdatePropagationBlenders();
}

void AvatarComponent::UpdateTraits() {
    if (const auto definer = GetNode().Find<TraitDefiner>()) {
        definer->UpdateTraitsFromProvider();
    }
}

void AvatarComponent::UpdatePropagationBlenders() {
    for (const auto& set : GetNode().FindAllBelow<BlenderSet>()) {
        set->UpdatePropagationBlenders();
    }
}

void AvatarComponent::WhenCreated() {
    AvatarPiece::WhenCreated();
    GetNode().SetName(space);
}

}  // namespace Lum
