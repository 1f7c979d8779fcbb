/*
 * Decides how one entry of the powerup bar looks and reacts, through states that replace one
 * another with Become. The entry forwards taps, turns and actions to its current state, which
 * ignores them, answers them or picks a successor. OnSetState applies a look and OnLeaveState
 * takes it back, so a change to one usually needs its mirror in the other. The states hold no data
 * of their own and read the side, the board and the powerup afresh for each decision.
 */
#include "game/match/hud/powerups/PowerupDisplayState.h"

#include "economy/EconomicManager.h"
#include "economy/counters/PriceDisplay.h"
#include "engine/base/Shared.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "game/match/hud/powerups/PowerupDisplayManager.h"
#include "match/board/Board.h"
#include "match/board/RuleBoardManager.h"
#include "match/board/VictoryRule.h"
#include "match/powerups/ConsumablePowerupStack.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Effect.h"

using Engine::kWhite;

namespace {

constexpr float kFadeTime = 0.1f;
constexpr Engine::Color kGrey{0.55f, 0.55f, 0.6f, 1};
constexpr Engine::Color kSpent{0.2f, 0.18f, 0.26f, 1};
constexpr float kWaitingGlow = 0.5f;

}  // namespace

void PowerupDisplay::PowerupDisplayState::OnDisplayTap() {
    display.refuseNoise.Play();
    display.animatable->Play(display.shake);
}

bool PowerupDisplay::PowerupDisplayState::IsGameOpen() const {
    const Board& board = *display.Side().board;
    return board.gameMode->inGame && board.turnManager->activePlayer &&
           !board.ruleManager->GetRule<VictoryRule>()->IsVictorFound();
}

void PowerupDisplay::AvailableDisplayState::OnDisplayTap() {
    Player& side = display.Side();
    // Being affordable is not enough: the game must be open, the turn must be this side's, no
    // action may be running and nextFramePlayer must be unset. If one of these fails, the tap only
    // gets the refusal noise and shake.
    const bool isFreeToAct =
        IsGameOpen() && IsPlayersTurn() && !side.RunningAction() && !side.board->turnManager->nextFramePlayer;
    if (!isFreeToAct || !IsAffordable()) {
        return PowerupDisplayState::OnDisplayTap();
    }
    display.selectNoise.Play();
    side.ActivatePowerup(*display.powerup);
    display.displayManager->SelectedPowerup(*display.powerup);
}

// As OnTurn precedes OnTurnChanged, an unaffordable powerup leaves this state first. The
// OnTurnChanged that follows then finds InsufficientFundsDisplayState, which ignores it, so the
// cost warning stays up during the other side's turn too.
void PowerupDisplay::AvailableDisplayState::OnTurn() {
    if (!IsAffordable()) {
        Become<InsufficientFundsDisplayState>();
    }
}

void PowerupDisplay::AvailableDisplayState::OnTurnChanged() {
    if (!IsPlayersTurn()) {
        Become<NotTurnDisplayState>();
    }
}

// The wait ends with OnMoveCompleted, which NotTurnDisplayState treats like a change of turn: if
// the side still has the turn and the funds, the entry becomes available again.
void PowerupDisplay::AvailableDisplayState::OnMoveInitiated() {
    Become<NotTurnDisplayState>();
}

void PowerupDisplay::AvailableDisplayState::OnPowerupInitiated() {
    Become<UsedUpDisplayState>();
}

void PowerupDisplay::AvailableDisplayState::OnGameModeEnd() {
    Become<NotTurnDisplayState>();
}

void PowerupDisplay::NotTurnDisplayState::OnTurnChanged() {
    // Funds are tested before the turn, so an entry that cannot be paid for leaves the waiting
    // look even while the other side plays.
    if (!IsAffordable()) {
        Become<InsufficientFundsDisplayState>();
    } else if (IsPlayersTurn()) {
        Become<AvailableDisplayState>();
    }
}

void PowerupDisplay::NotTurnDisplayState::OnSetState() {
    display.glow->FadeAlpha(kWaitingGlow, kFadeTime);
    display.background->FadeColor(kGrey, kFadeTime);
}

void PowerupDisplay::NotTurnDisplayState::OnLeaveState() {
    display.glow->FadeAlpha(1, kFadeTime);
    display.background->FadeColor(kWhite, kFadeTime);
}

void PowerupDisplay::InsufficientFundsDisplayState::OnDisplayTap() {
    display.refuseNoise.Play();
    Tamsel::Animatable::On(*display.costPanel).Play(display.costUnmet);
}

// This may pass through AvailableDisplayState for a moment: if the turn is the other side's, the
// OnTurnChanged that follows moves the entry on to NotTurnDisplayState.
void PowerupDisplay::InsufficientFundsDisplayState::OnTurn() {
    if (IsAffordable()) {
        Become<AvailableDisplayState>();
    }
}

void PowerupDisplay::InsufficientFundsDisplayState::OnSetState() {
    display.background->FadeColor(kGrey, kFadeTime);
    display.powerupCost->material = display.insufficientStones;
}

void PowerupDisplay::InsufficientFundsDisplayState::OnLeaveState() {
    display.background->FadeColor(kWhite, kFadeTime);
    display.powerupCost->material = display.sufficientStones;
}

void PowerupDisplay::UsedUpDisplayState::OnTurnChanged() {
    // The cast gives null for another kind of stack, and the entry then stays used up.
    const auto stack = display.Side().powerupStack.As<ConsumablePowerupStack>();
    if (stack && stack->IsRechargeable(*display.powerup)) {
        Become<RechargableDisplayState>();
    }
}

void PowerupDisplay::UsedUpDisplayState::OnSetState() {
    display.background->FadeColor(kSpent, kFadeTime);
    display.powerupAmount->FadeColor(kGrey, kFadeTime);
    display.powerupImage->FadeColor(kGrey, kFadeTime);
    display.glow->FadeAlpha(0, kFadeTime);
    display.costPanel->SetActive(false);
}

void PowerupDisplay::UsedUpDisplayState::OnLeaveState() {
    display.background->FadeColor(kWhite, kFadeTime);
    display.powerupAmount->FadeColor(kWhite, kFadeTime);
    display.powerupImage->FadeColor(kWhite, kFadeTime);
    display.glow->FadeAlpha(1, kFadeTime);
    display.costPanel->SetActive(true);
}

void PowerupDisplay::RechargableDisplayState::OnDisplayTap() {
    auto& stack = *display.Side().powerupStack.As<ConsumablePowerupStack>();
    const Powerup& used = *display.powerup;
    // Checked again at the tap, because the offer was made at an earlier change of turn and the
    // game may have ended since.
    if (!IsGameOpen() || !stack.IsRechargeable(used)) {
        return PowerupDisplayState::OnDisplayTap();
    }
    const auto payment = EconomicManager::GameWallet().SpendCurrency(used.rechargeCurrencyAmount, false);
    // Payment comes before the recharge, so a failed one leaves the stack as it was and only plays
    // the refusal.
    if (!payment.successful) {
        return PowerupDisplayState::OnDisplayTap();
    }
    stack.RechargePowerup(display.slotIndex);
    display.rechargeEffect->Show();

    // A recharge can be bought outside the side's turn or during its own move. The entry then
    // waits in NotTurnDisplayState, which looks at funds and turn again when the move completes or
    // the turn changes.
    if (!IsPlayersTurn() || display.Side().RunningAction().As<Move>()) {
        Become<NotTurnDisplayState>();
    } else if (IsAffordable()) {
        Become<AvailableDisplayState>();
    } else {
        Become<InsufficientFundsDisplayState>();
    }
    // Become may already have released this state, so the report uses only locals taken before it.
    if (auto* report = Engine::Provided<PowerupRechargeReport>()) {
        report->RegisterPowerupRecharge(payment, *used.templateObject);
    }
}

void PowerupDisplay::RechargableDisplayState::OnSetState() {
    // The base look hides the cost panel, and the recharge price is then shown instead. Leaving
    // reverses both.
    UsedUpDisplayState::OnSetState();
    display.rechargePriceDisplay->GetNode().SetActive(true);
    display.rechargePriceDisplay->DisplayPrice(display.powerup->rechargeCurrencyAmount);
}

void PowerupDisplay::RechargableDisplayState::OnLeaveState() {
    UsedUpDisplayState::OnLeaveState();
    display.rechargePriceDisplay->GetNode().SetActive(false);
}
