/*
 * Sends a pit's stones to the nearest pit before it, after an effect has shown where they will go.
 * Showing and moving are separate steps that can be replaced, and both get the same two slots.
 */
#include "match/powerups/BackOnePowerup.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Effect.h"
#include "ui/framework/TrailTarget.h"

using Engine::Ref;

namespace {

constexpr float kBackOneWindUp = 1;
constexpr float kBackOneStoneInterval = 0.05f;

}  // namespace

ULVARO_REGISTER(BackOnePowerup);

void BackOnePowerup::Describe(Engine::TypeBuilder<BackOnePowerup>& type) {
    type.Base<SlotPowerup>().Field("effect", &BackOnePowerup::effect).Field("land", &BackOnePowerup::land);
}

void BackOnePowerup::OnSlotSelected(Slot& slot) {
    Ref<Slot> receiveSlot = slot.GetSlotAfter(-1);
    // From a pit that directly follows a store, this steps once more, to the pit before the store.
    while (receiveSlot->IsStore()) {
        receiveSlot = receiveSlot->GetSlotAfter(-1);
    }
    OnDisplayEffect(slot, *receiveSlot);
    // The stones leave only after the wind-up, which gives the effect time to be seen first.
    RunAfter(kBackOneWindUp, [this, pit = Ref(slot), receiveSlot] { OnBackOne(*pit, *receiveSlot); });
}

void BackOnePowerup::DisplayBackOneEffect(const Slot& slot, const Slot& receiveSlot) const {
    // The target and the effect are placed before Show, so the trail starts at the chosen pit and
    // heads for the receiving one.
    land->SetPosition(receiveSlot.GetNode().Position());
    effect->GetNode().SetPosition(slot.GetNode().Position());
    effect->GetNode().FindBelow<Tamsel::TrailTarget>()->SetTarget(*land);
    effect->Show();
}

void BackOnePowerup::BackOne(Slot& slot, Slot& receiveSlot) {
    Send(slot, receiveSlot, slot.aggregate->GetBalls(), kBackOneStoneInterval);
    // The powerup completes only once the stones have landed.
    WhenAllLanded([this] { TriggerCompletion(); });
}
