/*
 * Shows the effect on the chosen pit and at once sends it one stone from each other pit, then
 * completes with the board's animation when they have landed. Both opening steps can be replaced,
 * and a replacement for the sucking step must call for the completion itself.
 */
#include "match/powerups/VacuumPowerup.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

ULVARO_REGISTER(VacuumPowerup);

void VacuumPowerup::Describe(Engine::TypeBuilder<VacuumPowerup>& type) {
    type.Base<SlotPowerup>()
        .Field("effect", &VacuumPowerup::effect)
        .Field("boardAnimation", &VacuumPowerup::boardAnimation);
}

void VacuumPowerup::OnSlotSelected(Slot& target) {
    OnDisplayEffect(target);
    OnSuck(target);
}

void VacuumPowerup::Suck(Slot& target) {
    for (const Engine::Ref<Slot>& pit : board->GetAllSlots()) {
        // Stores keep their stones, and the target must not send to itself.
        if (pit != &target && !pit->IsStore()) {
            Send(*pit, target, pit->aggregate->GetBalls(1));
        }
    }
    WhenAllLanded([this] { Complete(); });
}

void VacuumPowerup::DisplayEffect(const Slot& target) const {
    Tamsel::Effector::ShowEffect(*effect, target.GetNode().Position());
}

void VacuumPowerup::Complete() {
    board->PlayAnimation(boardAnimation);
    TriggerCompletion();
}
