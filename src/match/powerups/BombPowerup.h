#pragma once

#include "match/board/SlotPowerup.h"
#include "match/powerups/ReplaceableStep.h"

/// Empties one of the user's pits and throws one stone into each pit around it, in both rows. It makes or destroys
/// stones so that there is exactly one for each.
class BombPowerup : public SlotPowerup {
public:
    static void Describe(Engine::TypeBuilder<BombPowerup>& type);

    std::optional<PowerupKind> Kind() const override { return PowerupKind::Bomb; }

    ReplaceableStep<void(Slot&)> OnExplode{[this](Slot& slot) { Explode(slot); }};
    ReplaceableStep<void(Slot&)> OnShowEffect{[this](Slot& slot) { ShowEffect(slot); }};

private:
    void OnSlotSelected(Slot& slot) override;
    void Explode(Slot& slot);
    void ShowEffect(const Slot& slot) const;

    Engine::Ref<Tamsel::Effect> exploder;
    Engine::Ref<Engine::Clip> boardAnimation;
};
