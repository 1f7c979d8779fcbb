/*
 * Keeps the tickets as a currency in the game wallet and moves them through stake, charge and
 * return. `ReserveTicket` only notes the stake in the player's record and listens for the end of
 * the duel, which charges a loser and clears the note. A note still there at the next start means
 * that the game never ended, so it is charged then. Wallet changes come back through
 * `OnCurrencyChanged`, which passes them on to the displays.
 */
#include "economy/tickets/TicketManager.h"

#include "economy/EconomicManager.h"
#include "economy/EconomyReport.h"
#include "engine/base/Log.h"
#include "engine/base/Shared.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Collections.h"
#include "goods/wallet/Currency.h"
#include "match/board/Duel.h"
#include "profile/player/CharacterManager.h"
#include "profile/player/PlayerProfile.h"
#include "ui/shell/PopupDisplay.h"

ULVARO_REGISTER(TicketManager);

void TicketManager::Describe(Engine::TypeBuilder<TicketManager>& type) {
    type.Field("ticketEarnTime", &TicketManager::ticketEarnTime)
        .Field("ticketMaxAmount", &TicketManager::ticketMaxAmount)
        .Field("ticketEarnAmount", &TicketManager::ticketEarnAmount)
        .Field("ticketPrice", &TicketManager::ticketPrice)
        .Field("unfinishedGameNotice", &TicketManager::unfinishedGameNotice);
}

Mercantile::CurrencyAmount TicketManager::GetTickets() const {
    return EconomicManager::GameWallet()[ticketPrice.currency];
}

// The wallet may hold more than the ceiling: with 7 of 5 this is 0, not -2. `Accrue` relies on
// that, since it uses the result as the upper bound of a clamp that starts at 0.
Mercantile::CurrencyAmount TicketManager::GetRemainingTickets() const {
    return TicketCurrency().OfAmount(std::max(0, ticketMaxAmount - GetTickets().IntValue()));
}

// At least 1, because `Accrue` and the display divide by it.
int TicketManager::EarnTime() const {
    return std::max(1, ticketEarnTime.GetValue<int>());
}

bool TicketManager::ConfirmHasTickets() const {
    return EconomicManager::GameWallet().CanSpendCurrency(ticketPrice);
}

bool TicketManager::ReserveTicket(GameTag gameTag) {
    if (!ConfirmHasTickets()) {
        return false;
    }
    // The wallet is not touched yet, so the ticket still counts as held while the duel runs.
    reservedTicketsTracker->ReserveTicket(TicketCurrency().Name());
    GameModeManager::Instance()->AddGameModeListener<Duel>(this, gameTag);
    return true;
}

bool TicketManager::IsTicketReserved() const {
    return reservedTicketsTracker->IsTicketReserved(TicketCurrency().Name());
}

bool TicketManager::ConsumeTicket() {
    Engine::Log::Info("Submitted ticket request");
    if (!EconomicManager::GameWallet().SpendCurrency(ticketPrice).successful) {
        return false;
    }
    // A countdown under way keeps its progress, so spending a second ticket does not delay the
    // first one's return.
    if (!counter->counting) {
        counter->StartCounter(EarnTime());
    }
    consumedListeners.Trigger(&TicketConsumedListener::OnTicketConsumed);
    return true;
}

bool TicketManager::IsTicketConsumed(const std::string& gameId) const {
    return Core::Contains(ticketConsumedGameIds, gameId);
}

void TicketManager::IncrementTickets() {
    if (!IsTicketsFull()) {
        Earn(ticketEarnAmount, kWhilePlaying);
    }
}

void TicketManager::WhenCreated() {
    counter = TimeManager::Instance()->GetCounter(TicketCurrency().Name() + " Tickets");
    reservedTicketsTracker = CharacterManager::Player();
}

void TicketManager::WhenStarted() {
    EconomicManager::GameWallet().AddCurrencyChangedListener(this, ticketPrice.currency);
    TimeManager::Instance()->caughtUp.Add(*this, [this] { Accrue(); });
    // The charge comes before `Accrue`, so that the staked ticket counts as missing and the time
    // away can earn it back.
    if (IsTicketReserved()) {
        ConsumeTicket();
        // `Accrue` counts down from this value, so the charged ticket takes a whole period to
        // return.
        counter->unsyncedRemainingTime = EarnTime();
        reservedTicketsTracker->ClearTicket(TicketCurrency().Name());
        if (unfinishedGameNotice) {
            unfinishedGameNotice->Display();
        }
    }
    Accrue();
}

void TicketManager::OnGameModeEnd(GameMode& /*gameMode*/, const GameResults& gameResults) {
    if (gameResults.IsLoser(CharacterManager::Player())) {
        ConsumeTicket();
        ticketConsumedGameIds.push_back(gameResults.gameId);
    }
    // Whatever the result, the stake ends here; otherwise the next start would charge for a
    // finished game.
    reservedTicketsTracker->ClearTicket(TicketCurrency().Name());
    GameModeManager::Instance()->RemoveGameModeListener<Duel>(this);
}

void TicketManager::OnCurrencyChanged(Mercantile::Currency& /*currency*/) {
    changedListeners.Trigger(&TicketChangedListener::OnTicketChanged);
}

// Splits the time away into whole periods and a rest, and takes the rest off the time that was
// left. With a period of 600, 200 seconds left, 1500 away and 5 missing, 1500 / 600 gives 2
// tickets and the rest of 300 leaves -100. One more ticket is therefore due, making 3, and the
// next comes in 500 seconds.
void TicketManager::Accrue() {
    const int period = EarnTime();
    const int missing = GetRemainingTickets().IntValue();
    const int away = counter->RetrieveElapsedTime();

    int earned = std::clamp(away / period, 0, missing);
    double left = std::trunc(counter->unsyncedRemainingTime) - away % period;
    if (left < 0) {
        earned = std::min(earned + 1, missing);
        // Once the last missing ticket is earned there is nothing to wait for, so the time is 0.
        left = earned < missing ? left + period : 0;
    }
    if (earned > 0) {
        Earn(earned, kWhileAway);
    }
    counter->remainingTime = left;
    counter->counting = counter->counting || !IsTicketsFull();
    if (earned > 0) {
        // Told after the remaining time is set, because the display reads it when it redraws.
        OnCurrencyChanged(TicketCurrency());
    }
}

void TicketManager::Earn(int amount, std::string_view earnType) {
    const Mercantile::CurrencyAmount tickets = TicketCurrency().OfAmount(amount);
    EconomicManager::GameWallet().AddCurrency(tickets);
    if (auto* report = Engine::Provided<EconomyReport>()) {
        report->RegisterEarnTickets(tickets, earnType);
    }
}
