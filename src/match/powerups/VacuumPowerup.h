#pragma once

#include "match/board/SlotPowerup.h"
#include "match/powerups/ReplaceableStep.h"

/// Draws one stone from every pit of the board that has any into an empty pit of either side.
class VacuumPowerup : public SlotPowerup {
public:
    static void Describe(Engine::TypeBuilder<VacuumPowerup>& type);

    std::optional<PowerupKind> Kind() const override { return PowerupKind::Vacuum; }
    void Complete();

    ReplaceableStep<void(Slot&)> OnSuck{[this](Slot& target) { Suck(target); }};
    ReplaceableStep<void(Slot&)> OnDisplayEffect{[this](Slot& target) { DisplayEffect(target); }};

private:
    void OnSlotSelected(Slot& target) override;
    void Suck(Slot& target);
    void DisplayEffect(const Slot& target) const;

    Engine::Ref<Tamsel::Effect> effect;
    Engine::Ref<Engine::Clip> boardAnimation;
};
