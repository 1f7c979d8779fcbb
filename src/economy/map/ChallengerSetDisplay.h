#pragma once

#include "economy/map/ChallengerDisplay.h"
#include "ui/framework/Hue.h"

/// A stretch of the map. It numbers the active challenger nodes below it from `baseLevel` on, and gives them its
/// colours.
class ChallengerSetDisplay : public Engine::Component, public ChallengerDisplay::LevelProvider {
public:
    static void Describe(Engine::TypeBuilder<ChallengerSetDisplay>& type);

    /// One less than the base for a node that is not of the set.
    int GetLevel(const ChallengerDisplay& node) override;
    void UpdateColors();

private:
    void WhenStarted() override { UpdateColors(); }

    int baseLevel = 1;
    Tamsel::Hue hue;
    Engine::Ref<Engine::Material> fontMaterial;

    std::vector<Engine::Ref<ChallengerDisplay>> challengerDisplays;
};
