#pragma once

#include "economy/tickets/ReservedTicketsTracker.h"
#include "foundation/configuration/Configurable.h"
#include "foundation/core/Testable.h"
#include "goods/wallet/Wallet.h"
#include "match/board/GameModeManager.h"
#include "profile/time/TimeManager.h"

class PopupDisplay;
class TicketDisplay;

/// Runs one kind of ticket. A game needs one, but spends it only when it is lost or never finished. Tickets come back
/// one period at a time up to a ceiling: here for time spent away, and through the `TicketDisplay` during play.
class TicketManager : public Engine::Component,
                      public GameModeManager::GameModeListener,
                      public Mercantile::Wallet::CurrencyChangedListener,
                      public Zekko::Testable {
public:
    struct TicketConsumedListener {
        virtual ~TicketConsumedListener() = default;
        virtual void OnTicketConsumed() = 0;
    };

    struct TicketChangedListener {
        virtual ~TicketChangedListener() = default;
        virtual void OnTicketChanged() = 0;
    };

    using ReservedTicketsTracker = ::ReservedTicketsTracker;

    /// How a ticket was earned, as reports name it.
    static constexpr const char* kWhilePlaying = "While Playing";
    static constexpr const char* kWhileAway = "While Away";

    static void Describe(Engine::TypeBuilder<TicketManager>& type);

    Mercantile::Currency& TicketCurrency() const { return *ticketPrice.currency; }
    Mercantile::CurrencyAmount TicketPrice() const { return ticketPrice; }
    Mercantile::CurrencyAmount GetTickets() const;
    /// How many are missing from the ceiling.
    Mercantile::CurrencyAmount GetRemainingTickets() const;
    bool IsTicketsFull() const { return GetTickets().value >= ticketMaxAmount; }
    /// In seconds.
    int EarnTime() const;
    /// Empty until the manager is created.
    Engine::Ref<TimeManager::Counter> GetCounter() const { return counter; }

    /// A refusal is told to the wallet's insufficient-funds listeners.
    bool ConfirmHasTickets() const;
    /// Stakes a ticket on the next duel with this tag. False when there is none to stake.
    bool ReserveTicket(GameTag gameTag);
    bool IsTicketReserved() const;
    /// Spends a ticket, and starts the countdown if it is idle.
    bool ConsumeTicket();
    /// Whether that game, played in this run, cost a ticket.
    bool IsTicketConsumed(const std::string& gameId) const;
    /// Gives what one countdown earns, unless the tickets are full.
    void IncrementTickets();

    void AddTicketChangedListener(Engine::Ref<TicketChangedListener> listener) { changedListeners.Add(listener); }
    void RemoveTicketChangedListener(Engine::Ref<TicketChangedListener> listener) { changedListeners.Remove(listener); }
    void AddTicketConsumedListener(Engine::Ref<TicketConsumedListener> listener) { consumedListeners.Add(listener); }
    void RemoveTicketConsumedListener(Engine::Ref<TicketConsumedListener> listener) {
        consumedListeners.Remove(listener);
    }

    /// The display that was enabled last.
    Engine::Ref<TicketDisplay> mainTicketDisplay;

private:
    void WhenCreated() override;
    void WhenStarted() override;

    void OnGameModeStart(GameMode& /*gameMode*/) override {}
    void OnGameModeEnd(GameMode& gameMode, const GameResults& gameResults) override;
    void OnCurrencyChanged(Mercantile::Currency& currency) override;

    /// Grants what the counter's last catch-up has earned, and sets the time to the next ticket.
    void Accrue();
    void Earn(int amount, std::string_view earnType);

    Fodrel::Configurable ticketEarnTime;
    int ticketMaxAmount = 0;
    int ticketEarnAmount = 1;
    Mercantile::CurrencyAmount ticketPrice;
    /// Tells the player that a start charged the ticket of a game that was never finished.
    Engine::Ref<PopupDisplay> unfinishedGameNotice;

    Engine::Listeners<TicketConsumedListener> consumedListeners;
    Engine::Listeners<TicketChangedListener> changedListeners;
    Engine::Ref<TimeManager::Counter> counter;
    Engine::Ref<ReservedTicketsTracker> reservedTicketsTracker;
    std::vector<std::string> ticketConsumedGameIds;
};
