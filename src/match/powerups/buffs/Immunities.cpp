/*
 * Each immunity swaps the steps of an opponent's powerup when it is initiated and puts the usual
 * ones back at its completion. The replacements show an effect instead of moving stones. They
 * capture the effects and numbers they need, and a reference to the powerup where they must
 * complete it, but never the buff. Where the replaced step would have led to the completion, the
 * replacement has to trigger it, or the powerup would never finish.
 */
#include "match/powerups/buffs/Immunities.h"

#include "engine/reflection/Reflect.h"
#include "ui/framework/Effect.h"
#include "ui/framework/Effector.h"

using Tamsel::Effector;

namespace {

/// How long a thwarted powerup takes in place of moving its stones.
constexpr float kShowTime = 1;

// The returned step holds its own reference to the effect, so it does not depend on the buff that
// made it.
auto ShowAtPit(Engine::Ref<Tamsel::Effect> effect) {
    return [effect](Slot& slot) { Effector::ShowEffect(*effect, slot.GetNode().Position()); };
}

// The wait is started on the powerup and not on the buff, so it ends with the powerup whose
// reference it holds.
void CompleteAfterShow(SlotPowerup& powerup) {
    powerup.RunAfter(kShowTime, [&powerup] { powerup.TriggerCompletion(); });
}

}  // namespace

ULVARO_REGISTER(SwapImmunityBuff);

void SwapImmunityBuff::Describe(Engine::TypeBuilder<SwapImmunityBuff>& type) {
    type.Base<PlayerBuff>().Field("swapImmuneEffect", &SwapImmunityBuff::swapImmuneEffect);
}

void SwapImmunityBuff::OnPowerupInitiated(SwapPowerup& swap) {
    swap.OnDisplaySwapEffect.Replace([effect = swapImmuneEffect](Slot& slot) {
        Effector::ShowEffect(*effect, SwapPowerup::GetSwapEffectLocation(slot));
    });
    // Goes through the swap's own completion after one second, without sending a stone.
    swap.OnSwap.Replace([&swap](Slot&) { swap.RunAfter(kShowTime, [&swap] { swap.CompleteSwap(); }); });
    // The swap's completion still calls this step, so an empty one is needed to keep the usual
    // closing effect from showing.
    swap.OnDisplayCompleteSwapEffect.Replace([] {});
}

void SwapImmunityBuff::OnPowerupActivationComplete(SwapPowerup& swap) {
    swap.OnDisplaySwapEffect.Restore();
    swap.OnSwap.Restore();
    swap.OnDisplayCompleteSwapEffect.Restore();
}

ULVARO_REGISTER(IncinerateImmunityBuff);

void IncinerateImmunityBuff::Describe(Engine::TypeBuilder<IncinerateImmunityBuff>& type) {
    type.Base<PlayerBuff>()
        .Field("incinerateOffset", &IncinerateImmunityBuff::incinerateOffset)
        .Field("incinerateImmunityEffect", &IncinerateImmunityBuff::incinerateImmunityEffect);
}

bool IncinerateImmunityBuff::ShouldListenToPowerupWhen(const PlayerActionIndex& index) const {
    // The flame can be aimed at either side, so besides coming from the opponent it must hit a pit
    // of the buffed player. An opponent who burns a pit of their own is not hindered.
    return ImmunityBuff::ShouldListenToPowerupWhen(index) && index.slot->player == buffedPlayer;
}

void IncinerateImmunityBuff::OnPowerupInitiated(IncineratePowerup& flame) {
    // Raises the flame along y only: with an offset of 1, a pit at height 2 has its flame at
    // height 3. The offset is copied when the powerup is initiated.
    flame.OnGetEffectLocation.Replace([height = incinerateOffset](Slot& slot) {
        return slot.GetNode().Position() + Engine::Vec3{0, height, 0};
    });
    // Stands in for the removal alone. The powerup's routine runs on and completes as usual, so
    // this step must not complete it too.
    flame.OnRemoveBalls.Replace(ShowAtPit(incinerateImmunityEffect));
}

void IncinerateImmunityBuff::OnPowerupActivationComplete(IncineratePowerup& flame) {
    flame.OnGetEffectLocation.Restore();
    flame.OnRemoveBalls.Restore();
}

ULVARO_REGISTER(BackOneImmunityBuff);

void BackOneImmunityBuff::Describe(Engine::TypeBuilder<BackOneImmunityBuff>& type) {
    type.Base<PlayerBuff>().Field("backOneImmunityEffect", &BackOneImmunityBuff::backOneImmunityEffect);
}

void BackOneImmunityBuff::OnPowerupInitiated(BackOnePowerup& backOne) {
    backOne.OnDisplayEffect.Replace([effect = backOneImmunityEffect](Slot& from, Slot& to) {
        Effector::ShowEffect(*effect, (from.GetNode().Position() + to.GetNode().Position()) / 2);
    });
    // The usual step is what moves the stones, so this one completes the powerup after the show
    // time instead.
    backOne.OnBackOne.Replace([&backOne](Slot&, Slot&) { CompleteAfterShow(backOne); });
}

void BackOneImmunityBuff::OnPowerupActivationComplete(BackOnePowerup& backOne) {
    backOne.OnDisplayEffect.Restore();
    backOne.OnBackOne.Restore();
}

ULVARO_REGISTER(BombImmunityBuff);

void BombImmunityBuff::Describe(Engine::TypeBuilder<BombImmunityBuff>& type) {
    type.Base<PlayerBuff>().Field("bombImmunityEffect", &BombImmunityBuff::bombImmunityEffect);
}

void BombImmunityBuff::OnPowerupInitiated(BombPowerup& bomb) {
    bomb.OnShowEffect.Replace(ShowAtPit(bombImmunityEffect));
    // Neither pit nor stones are touched; the bomb just completes a second later.
    bomb.OnExplode.Replace([&bomb](Slot&) { CompleteAfterShow(bomb); });
}

void BombImmunityBuff::OnPowerupActivationComplete(BombPowerup& bomb) {
    bomb.OnShowEffect.Restore();
    bomb.OnExplode.Restore();
}

ULVARO_REGISTER(VacuumImmunity);

void VacuumImmunity::Describe(Engine::TypeBuilder<VacuumImmunity>& type) {
    type.Base<PlayerBuff>()
        .Field("vacuumImmunityEffect", &VacuumImmunity::vacuumImmunityEffect)
        .Field("blockVacuumEffect", &VacuumImmunity::blockVacuumEffect);
}

void VacuumImmunity::OnPowerupInitiated(VacuumPowerup& vacuum) {
    vacuum.OnDisplayEffect.Replace(ShowAtPit(vacuumImmunityEffect));
    // Shows the block one second after the first effect, then completes through the vacuum's own
    // method, so the board's animation still plays. The pit is held by a reference of its own
    // during the wait.
    vacuum.OnSuck.Replace([&vacuum, showBlock = ShowAtPit(blockVacuumEffect)](Slot& target) {
        vacuum.RunAfter(kShowTime, [&vacuum, showBlock, pit = Engine::Ref(target)] {
            showBlock(*pit);
            vacuum.Complete();
        });
    });
}

void VacuumImmunity::OnPowerupActivationComplete(VacuumPowerup& vacuum) {
    vacuum.OnDisplayEffect.Restore();
    vacuum.OnSuck.Restore();
}
