#pragma once

#include "match/board/SlotPowerup.h"
#include "match/powerups/ReplaceableStep.h"

/// Exchanges the stones of one of the user's pits with those of the pit across from it.
class SwapPowerup : public SlotPowerup {
public:
    static void Describe(Engine::TypeBuilder<SwapPowerup>& type);
    /// Halfway between the two pits.
    static Engine::Vec3 GetSwapEffectLocation(const Slot& slot);

    /// One of the two may be empty.
    std::optional<PowerupKind> Kind() const override { return PowerupKind::Swap; }
    void CompleteSwap();

    ReplaceableStep<void(Slot&)> OnDisplaySwapEffect{[this](Slot& slot) { DisplaySwapEffect(slot); }};
    ReplaceableStep<void(Slot&)> OnSwap{[this](Slot& slot) { Swap(slot); }};
    ReplaceableStep<void()> OnDisplayCompleteSwapEffect{[this] { DisplayCompleteSwapEffect(); }};

private:
    void OnSlotSelected(Slot& slot) override;
    void DisplaySwapEffect(const Slot& slot);
    void Swap(const Slot& slot);
    void DisplayCompleteSwapEffect() const;

    Engine::Ref<Tamsel::Effect> swapEffect;
    Engine::Ref<Tamsel::Effect> swapCompleteEffect;
    Engine::Vec3 effectLocation;
};
