#pragma once

#include "match/board/Board.h"
#include "match/board/PlayerBuff.h"
#include "match/board/PowerupStack.h"

/// Turns the opponent's powerups of the kind `T` aside. When one is initiated the immunity replaces its steps by
/// harmless ones, and restores them at its completion; the user still pays. It knows only those that were drawn, so a
/// recharged powerup gets through.
template <class T>
class ImmunityBuff : public PlayerBuff,
                     public Powerup::InitiatedListener,
                     public Powerup::ActivationCompleteListener,
                     public PowerupStack::DrawListener {
protected:
    virtual bool ShouldListenToPowerupWhen(const PlayerActionIndex& index) const {
        return index.player != buffedPlayer;
    }

private:
    /// The replacements must not refer to the buff, and wait as routines of the powerup, so that they end with it.
    virtual void OnPowerupInitiated(T& powerup) = 0;
    virtual void OnPowerupActivationComplete(T& powerup) = 0;

    void InitializeBuff() override {
        for (const Engine::Ref<Player>& player : board->players) {
            player->powerupStack->AddDrawListener(this);
        }
    }

    void OnDraw(const PowerupStack::Powerups& /*templates*/) override {
        for (const Engine::Ref<Player>& player : board->players) {
            for (const Engine::Ref<Powerup>& powerup : player->powerupStack->powerups) {
                if (powerup.As<T>()) {
                    powerup->AddInitiatedListener(this);
                    powerup->AddActivationCompleteListener(this);
                }
            }
        }
    }

    void OnInitiated(Powerup& powerup, PlayerActionIndex index) override {
        if (ShouldListenToPowerupWhen(index)) {
            OnPowerupInitiated(static_cast<T&>(powerup));
            TriggerBuffActivatedListeners();
        }
    }

    void OnActivationComplete(Powerup& powerup, PlayerActionIndex index) override {
        if (ShouldListenToPowerupWhen(index)) {
            OnPowerupActivationComplete(static_cast<T&>(powerup));
            TriggerBuffActivationCompleteListeners();
        }
    }
};
