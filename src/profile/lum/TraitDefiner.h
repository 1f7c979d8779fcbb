#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "profile/lum/ColorSet.h"
#include "profile/lum/TraitValue.h"

namespace Lum {

class ColorTrait;

/// A trait as a part declares it: its present colour, and the colours that it may take.
struct TraitDefinition : TraitValue {
    static void Describe(Engine::TypeBuilder<TraitDefinition>& type);

    Engine::Ref<ColorSet> colorSet;
};

/// Declares the traits of a part. It colours the sprites of the whole rig, so a face also gives the hands their skin.
class TraitDefiner : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<TraitDefiner>& type);

    /// Takes the colours that the rig's provider has, keeps the others, and recolours. Does nothing without a provider.
    void UpdateTraitsFromProvider();
    void UpdateColorTraits() const;
    /// The active ones of the whole rig.
    std::vector<Engine::Ref<ColorTrait>> GetColorTraits() const;

    void AddTraitDefinition(std::string name = {}, Engine::Color color = Engine::kWhite);
    void RemoveTraitDefinition(const TraitDefinition& definition);

    std::vector<TraitDefinition> traitDefinitions;

private:
    Engine::Ref<ColorSet> defaultColorSet;
};

}  // namespace Lum
