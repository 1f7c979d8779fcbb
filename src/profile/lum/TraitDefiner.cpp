/*
 * Pulls colours from the rig's provider into this part's own definitions, then pushes each
 * definition's colour to the colour traits that carry its name. Both steps look up the rig through
 * the parents, so the result can reach sprites outside the part. The definitions are the only
 * state in between: a caller that edits them directly has to recolour afterwards.
 */
#include "profile/lum/TraitDefiner.h"

#include "engine/reflection/Reflect.h"
#include "profile/lum/AvatarControl.h"
#include "profile/lum/ColorTrait.h"
#include "profile/lum/LumU.h"

namespace Lum {

ULVARO_REGISTER(TraitDefiner);

void TraitDefinition::Describe(Engine::TypeBuilder<TraitDefinition>& type) {
    type.Base<TraitValue>().Field("colorSet", &TraitDefinition::colorSet);
}

void TraitDefiner::Describe(Engine::TypeBuilder<TraitDefiner>& type) {
    type.Field("traitDefinitions", &TraitDefiner::traitDefinitions)
        .Field("defaultColorSet", &TraitDefiner::defaultColorSet);
}

void TraitDefiner::UpdateTraitsFromProvider() {
    const auto rig = LumU::GetComponentInParents<AvatarControl>(*this);
    if (!rig || !rig->traitProvider) {
        return;
    }
    for (TraitDefinition& definition : traitDefinitions) {
        if (const auto value = rig->traitProvider->GetTraitValue(definition.name)) {
            definition.color = value->color;
        }
    }
    UpdateColorTraits();
}

void TraitDefiner::UpdateColorTraits() const {
    for (const auto& trait : GetColorTraits()) {
        for (const TraitDefinition& definition : traitDefinitions) {
            // The loop does not stop at a match, so of two definitions with the same name the
            // later one decides the colour.
            if (definition.name == trait->TraitName()) {
                trait->SetColor(definition.color);
            }
        }
    }
}

std::vector<Engine::Ref<ColorTrait>> TraitDefiner::GetColorTraits() const {
    const auto rig = LumU::GetComponentInParents<AvatarControl>(*this);
    // A part without a rig above it colours what lies below its own node.
    return (rig ? rig->GetNode() : GetNode()).FindAllBelow<ColorTrait>();
}

void TraitDefiner::AddTraitDefinition(std::string name, Engine::Color color) {
    traitDefinitions.push_back({{std::move(name), color}, defaultColorSet});
}

void TraitDefiner::RemoveTraitDefinition(const TraitDefinition& definition) {
    // Compares addresses, not names, so the argument must refer to an element of the list itself;
    // an equal copy removes nothing. The reference must not be used after the call.
    std::erase_if(traitDefinitions, [&](const TraitDefinition& each) { return &each == &definition; });
}

}  // namespace Lum
