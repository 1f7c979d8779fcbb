/*
 * Declares one immunity for each of five kinds of powerup. The shared template listens to the
 * drawn powerups and decides whose uses count; each class here supplies the pair of hooks that
 * swaps the steps and restores them. Whatever the first hook replaces, the second must restore, or
 * the powerup would keep the harmless step on its next use.
 */
#pragma once

#include "match/powerups/BackOnePowerup.h"
#include "match/powerups/BombPowerup.h"
#include "match/powerups/IncineratePowerup.h"
#include "match/powerups/SwapPowerup.h"
#include "match/powerups/VacuumPowerup.h"
#include "match/powerups/buffs/ImmunityBuff.h"

/// The opponent's swaps move nothing.
class SwapImmunityBuff : public ImmunityBuff<SwapPowerup> {
public:
    static void Describe(Engine::TypeBuilder<SwapImmunityBuff>& type);

private:
    void OnPowerupInitiated(SwapPowerup& swap) override;
    void OnPowerupActivationComplete(SwapPowerup& swap) override;

    // Shown halfway between the two pits, in place of the swap's own effect.
    Engine::Ref<Tamsel::Effect> swapImmuneEffect;
};

/// The opponent's flame burns above the buffed side's pits, not in them.
class IncinerateImmunityBuff : public ImmunityBuff<IncineratePowerup> {
public:
    static void Describe(Engine::TypeBuilder<IncinerateImmunityBuff>& type);

private:
    // Narrows the shared test by the owner of the chosen pit. Initiation and completion both ask
    // it, so the answer should be the same at both, or the steps would stay replaced.
    bool ShouldListenToPowerupWhen(const PlayerActionIndex& index) const override;
    void OnPowerupInitiated(IncineratePowerup& flame) override;
    void OnPowerupActivationComplete(IncineratePowerup& flame) override;

    /// In world units.
    float incinerateOffset = 1;
    // Shown at the pit itself when its stones would have been removed.
    Engine::Ref<Tamsel::Effect> incinerateImmunityEffect;
};

/// The opponent's stones do not step back.
class BackOneImmunityBuff : public ImmunityBuff<BackOnePowerup> {
public:
    static void Describe(Engine::TypeBuilder<BackOneImmunityBuff>& type);

private:
    void OnPowerupInitiated(BackOnePowerup& backOne) override;
    void OnPowerupActivationComplete(BackOnePowerup& backOne) override;

    Engine::Ref<Tamsel::Effect> backOneImmunityEffect;
};

/// The opponent's bombs are duds.
class BombImmunityBuff : public ImmunityBuff<BombPowerup> {
public:
    static void Describe(Engine::TypeBuilder<BombImmunityBuff>& type);

private:
    void OnPowerupInitiated(BombPowerup& bomb) override;
    void OnPowerupActivationComplete(BombPowerup& bomb) override;

    Engine::Ref<Tamsel::Effect> bombImmunityEffect;
};

/// The opponent's vacuums draw nothing.
class VacuumImmunity : public ImmunityBuff<VacuumPowerup> {
public:
    static void Describe(Engine::TypeBuilder<VacuumImmunity>& type);

private:
    void OnPowerupInitiated(VacuumPowerup& vacuum) override;
    void OnPowerupActivationComplete(VacuumPowerup& vacuum) override;

    // Shown on the chosen pit at the start, in place of the vacuum's effect.
    Engine::Ref<Tamsel::Effect> vacuumImmunityEffect;
    // Shown on the same pit after the wait, just before the vacuum completes.
    Engine::Ref<Tamsel::Effect> blockVacuumEffect;
};
