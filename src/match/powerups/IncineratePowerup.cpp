/*
 * Once a pit is chosen, a timed routine shows the flame, removes the stones, plays the board's
 * animation and completes the powerup. The effect's place and the removal go through replaceable
 * steps, while the timing and the completion stay in the routine.
 */
#include "match/powerups/IncineratePowerup.h"

#include "engine/animation/Clip.h"
#include "engine/reflection/Reflect.h"
#include "match/board/Board.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

namespace {

constexpr float kKindlingTime = 0.3f;
constexpr float kBurningTime = 1;

}  // namespace

ULVARO_REGISTER(IncineratePowerup);

void IncineratePowerup::Describe(Engine::TypeBuilder<IncineratePowerup>& type) {
    type.Base<SlotPowerup>()
        .Field("incinerator", &IncineratePowerup::incinerator)
        .Field("boardAnimation", &IncineratePowerup::boardAnimation);
}

void IncineratePowerup::RemoveBalls(Slot& slot) {
    slot.aggregate->RemoveBalls(slot.GetNumberOfBalls());
    slot.UpdateBallNumber();
}

Engine::Routine IncineratePowerup::Burn(Engine::Ref<Slot> slot) {
    Tamsel::Effector::ShowEffect(*incinerator, OnGetEffectLocation(*slot));
    co_await Engine::Seconds(kKindlingTime);
    // The stones go 0.3 seconds after the flame appears, and completion follows one second later,
    // at 1.3 seconds.
    OnRemoveBalls(*slot);
    board->PlayAnimation(boardAnimation);
    co_await Engine::Seconds(kBurningTime);
    TriggerCompletion();
}
