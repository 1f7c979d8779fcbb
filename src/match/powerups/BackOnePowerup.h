#pragma once

#include "match/board/SlotPowerup.h"
#include "match/powerups/ReplaceableStep.h"

/// Moves all the stones of one of the user's pits to the pit before it, passing over a store.
class BackOnePowerup : public SlotPowerup {
public:
    static void Describe(Engine::TypeBuilder<BackOnePowerup>& type);

    std::optional<PowerupKind> Kind() const override { return PowerupKind::BackOne; }

    /// Both take the chosen pit and the receiving one.
    ReplaceableStep<void(Slot&, Slot&)> OnDisplayEffect{
        [this](Slot& from, Slot& to) { DisplayBackOneEffect(from, to); }};
    ReplaceableStep<void(Slot&, Slot&)> OnBackOne{[this](Slot& from, Slot& to) { BackOne(from, to); }};

private:
    void OnSlotSelected(Slot& slot) override;
    void DisplayBackOneEffect(const Slot& slot, const Slot& receiveSlot) const;
    void BackOne(Slot& slot, Slot& receiveSlot);

    /// These two are parts of the powerup. The effect has a trail target, and `land` is put on the receiving pit.
    Engine::Ref<Tamsel::Effect> effect;
    Engine::Ref<Engine::Node> land;
};
