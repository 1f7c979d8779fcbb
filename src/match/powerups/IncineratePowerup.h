/*
 * Declares a powerup that acts on one chosen pit through a timed routine. Two of its steps are
 * public, so that an immunity can swap them before the pit burns and restore them afterwards.
 */
#pragma once

#include "match/board/SlotPowerup.h"
#include "match/powerups/ReplaceableStep.h"

/// Burns all the stones of one pit of either side. They count for nobody.
class IncineratePowerup : public SlotPowerup {
public:
    static void Describe(Engine::TypeBuilder<IncineratePowerup>& type);

    std::optional<PowerupKind> Kind() const override { return PowerupKind::Incinerate; }

    // A replacement need not complete the powerup, because the routine does so whatever this step
    // did.
    ReplaceableStep<void(Slot&)> OnRemoveBalls{&RemoveBalls};
    ReplaceableStep<Engine::Vec3(Slot&)> OnGetEffectLocation{&GetEffectLocation};

private:
    static void RemoveBalls(Slot& slot);
    static Engine::Vec3 GetEffectLocation(Slot& slot) { return slot.GetNode().Position(); }

    void OnSlotSelected(Slot& slot) override { StartRoutine(Burn(slot)); }
    Engine::Routine Burn(Engine::Ref<Slot> slot);

    Engine::Ref<Tamsel::Effect> incinerator;
    Engine::Ref<Engine::Clip> boardAnimation;
};
