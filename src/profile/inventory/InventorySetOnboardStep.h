#pragma once

#include "ui/onboarding/OnboardStep.h"

namespace Mercantile {
class Ware;
}

/// A step that points at one ware's cell in the list below its target, as soon as that list is on screen.
class InventorySetOnboardStep : public OnboardStep {
public:
    static void Describe(Engine::TypeBuilder<InventorySetOnboardStep>& type);

    /// A player who does not have the ware is let off the rest.
    bool IsValidOnboardStep() const override;
    void DisplayStep() override { StartRoutine(DisplayWhenListed()); }

private:
    Engine::Ref<Engine::Button> GetButton(Engine::Rect& target) const override;
    Engine::Routine DisplayWhenListed();

    Engine::Ref<Mercantile::Ware> selectItemWare;
};
