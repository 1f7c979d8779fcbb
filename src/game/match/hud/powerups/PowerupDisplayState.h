#pragma once

#include "game/match/hud/powerups/PowerupDisplay.h"
#include "goods/wallet/Wallet.h"

/// Hears of paid recharges. Nothing is reported unless one is provided.
struct PowerupRechargeReport {
    virtual ~PowerupRechargeReport() = default;
    virtual void RegisterPowerupRecharge(const Mercantile::Wallet::TransactionResult& payment,
                                         const Powerup& powerup) = 0;
};

/// How an entry of the bar looks and answers for now. A state ignores the events that it does not override, and undoes
/// its look when it is left. At the start of a turn `OnTurn` comes before `OnTurnChanged`.
class PowerupDisplay::PowerupDisplayState {
public:
    explicit PowerupDisplayState(PowerupDisplay& display) : display(display) {}
    virtual ~PowerupDisplayState() = default;

    virtual bool IsUsedUp() const { return false; }

    virtual void OnDisplayTap();
    virtual void OnTurnChanged() {}
    virtual void OnTurn() {}
    virtual void OnPowerupInitiated() {}
    virtual void OnMoveInitiated() {}
    virtual void OnMoveCompleted() {}
    virtual void OnGameModeEnd() {}
    virtual void OnLeaveState() {}
    virtual void OnSetState() {}

protected:
    template <class State>
    void Become() const {
        display.SetState(std::make_shared<State>(display));
    }

    bool IsAffordable() const { return display.powerup->IsAffordable(display.Side()); }
    bool IsPlayersTurn() const { return display.Side().HasCurrentTurn(); }
    /// From the first turn until a victor is found.
    bool IsGameOpen() const;

    /// It owns the state.
    PowerupDisplay& display;
};

class PowerupDisplay::AvailableDisplayState : public PowerupDisplayState {
public:
    using PowerupDisplayState::PowerupDisplayState;

    void OnDisplayTap() override;
    void OnTurn() override;
    void OnTurnChanged() override;
    void OnMoveInitiated() override;
    void OnPowerupInitiated() override;
    void OnGameModeEnd() override;
};

class PowerupDisplay::NotTurnDisplayState : public PowerupDisplayState {
public:
    using PowerupDisplayState::PowerupDisplayState;

    void OnTurnChanged() override;
    void OnMoveCompleted() override { OnTurnChanged(); }
    void OnSetState() override;
    void OnLeaveState() override;
};

class PowerupDisplay::InsufficientFundsDisplayState : public PowerupDisplayState {
public:
    using PowerupDisplayState::PowerupDisplayState;

    void OnDisplayTap() override;
    void OnTurn() override;
    void OnSetState() override;
    void OnLeaveState() override;
};

class PowerupDisplay::UsedUpDisplayState : public PowerupDisplayState {
public:
    using PowerupDisplayState::PowerupDisplayState;

    bool IsUsedUp() const override { return true; }
    void OnTurnChanged() override;
    void OnSetState() override;
    void OnLeaveState() override;
};

/// Used up, and offered again for a price.
class PowerupDisplay::RechargableDisplayState : public UsedUpDisplayState {
public:
    using UsedUpDisplayState::UsedUpDisplayState;

    void OnDisplayTap() override;
    void OnTurnChanged() override {}
    void OnSetState() override;
    void OnLeaveState() override;
};
