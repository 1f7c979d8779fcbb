/*
 * Shows an effect between two facing pits, waits, sends the stones of each to the other, and
 * completes when all have landed. The display, the exchange and the closing effect run through
 * replaceable steps. A replacement for the exchange has to bring about the completion itself, as
 * nothing after it does.
 */
#include "match/powerups/SwapPowerup.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

using Engine::Ref;

namespace {

constexpr float kSwapWindUp = 0.5f;
constexpr float kSwapStoneInterval = 0.1f;

}  // namespace

ULVARO_REGISTER(SwapPowerup);

void SwapPowerup::Describe(Engine::TypeBuilder<SwapPowerup>& type) {
    type.Base<SlotPowerup>()
        .Field("swapEffect", &SwapPowerup::swapEffect)
        .Field("swapCompleteEffect", &SwapPowerup::swapCompleteEffect);
}

Engine::Vec3 SwapPowerup::GetSwapEffectLocation(const Slot& slot) {
    const std::vector<Ref<Slot>> pits = slot.GetCorrespondingSlots();
    // The mean of the two positions: pits at x = 2 and x = 6 give x = 4.
    return (pits.at(0)->GetNode().Position() + pits.at(1)->GetNode().Position()) / 2;
}

void SwapPowerup::OnSlotSelected(Slot& slot) {
    OnDisplaySwapEffect(slot);
    RunAfter(kSwapWindUp, [this, pit = Ref(slot)] { OnSwap(*pit); });
}

void SwapPowerup::DisplaySwapEffect(const Slot& slot) {
    // Kept for the closing effect, which gets no slot to work the place out from.
    effectLocation = GetSwapEffectLocation(slot);
    Tamsel::Effector::ShowEffect(*swapEffect, effectLocation);
}

void SwapPowerup::Swap(const Slot& slot) {
    // Stones leave from the next frame on, so each pit sends only those that it held before.
    const std::vector<Ref<Slot>> pits = slot.GetCorrespondingSlots();
    for (std::size_t i = 0; i < pits.size(); ++i) {
        // The index wraps round, so with two pits 0 sends to 1 and 1 sends to 0.
        Send(*pits[i], *pits[(i + 1) % pits.size()], pits[i]->aggregate->GetBalls(), kSwapStoneInterval);
    }
    WhenAllLanded([this] { CompleteSwap(); });
}

void SwapPowerup::CompleteSwap() {
    OnDisplayCompleteSwapEffect();
    TriggerCompletion();
}

void SwapPowerup::DisplayCompleteSwapEffect() const {
    Tamsel::Effector::ShowEffect(*swapCompleteEffect, effectLocation);
}
