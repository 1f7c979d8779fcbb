/*
 * Draws a manager's ticket count, countdown and fill, and keeps the countdown going that returns
 * tickets during play. Once started, it listens to the manager, its counter and the wallet. Ticket
 * changes and counter events end in `Refresh`, which reads the state afresh from the manager, so
 * no event has to carry it. When the counter finishes, the display asks the manager for the ticket
 * and starts the next countdown. The manager must be created first, because `WhenStarted` uses its
 * counter.
 */
#include "economy/tickets/TicketDisplay.h"

#include "economy/EconomicManager.h"
#include "engine/base/Format.h"
#include "engine/graphics/Image.h"
#include "engine/graphics/RichText.h"
#include "engine/reflection/Reflect.h"
#include "ui/framework/Animatable.h"
#include "ui/framework/Book.h"

namespace {

constexpr int kSecondsPerMinute = 60;
constexpr int kMinutesPerHour = 60;

}  // namespace

ULVARO_REGISTER(TicketDisplay);

void TicketDisplay::Describe(Engine::TypeBuilder<TicketDisplay>& type) {
    type.Field("showPage", &TicketDisplay::showPage)
        .Field("ticketAmountText", &TicketDisplay::ticketAmountText)
        .Field("ticketTimerText", &TicketDisplay::ticketTimerText)
        .Field("insufficientTickets", &TicketDisplay::insufficientTickets)
        .Field("fill", &TicketDisplay::fill)
        .Field("ticketsCounting", &TicketDisplay::ticketsCounting)
        .Field("ticketsFull", &TicketDisplay::ticketsFull)
        .Field("ticketManager", &TicketDisplay::ticketManager)
        .Field("ticketGainedNoise", &TicketDisplay::ticketGainedNoise)
        .Method("OnTap", &TicketDisplay::OnTap);
}

void TicketDisplay::OnTap() {
    if (showPage) {
        showPage->Show();
    }
}

void TicketDisplay::WhenEnabled() {
    ticketManager->mainTicketDisplay = this;
    // Before the first start nothing is refreshed here, since `WhenStarted` does so itself.
    if (hasStarted) {
        // A frame later, when the timer's book is enabled too.
        RunAfter(0, [this] { Refresh(); });
    }
}

void TicketDisplay::WhenStarted() {
    hasStarted = true;
    ticketManager->AddTicketChangedListener(this);
    EconomicManager::GameWallet().AddInsufficientFundsListener(this);
    ticketManager->GetCounter()->AddCounterListener(this);
    if (ticketManager->IsTicketsFull()) {
        ticketsFull->GetBook().OpenPage(*ticketsFull);
    }
    Refresh();
}

void TicketDisplay::OnInsufficientFunds(Mercantile::Currency& /*currency*/) {
    insufficientTickets->Play();
}

void TicketDisplay::OnCounterUpdate(int /*time*/) {
    // `Accrue` can fill the tickets but only ever switches counting on, so a countdown that is no
    // longer needed is stopped here.
    if (ticketManager->IsTicketsFull()) {
        ticketManager->GetCounter()->Stop();
    }
    Refresh();
}

void TicketDisplay::OnCounterFinished() {
    ticketManager->IncrementTickets();
    if (GetNode().IsActiveInScene()) {
        ticketGainedNoise.Play();
    }
    // Checked after the ticket is given: with a ceiling of 5, going from 4 to 5 starts no further
    // countdown.
    if (!ticketManager->IsTicketsFull()) {
        ticketManager->GetCounter()->StartCounter(ticketManager->EarnTime());
    }
    Refresh();
}

void TicketDisplay::Refresh() {
    const int seconds = ticketManager->GetCounter()->RemainingTime();
    ticketAmountText->SetText(ticketManager->GetTickets().ToString());
    ticketTimerText->SetText(
        Engine::Format("{}:{:02}", seconds / kSecondsPerMinute % kMinutesPerHour, seconds % kSecondsPerMinute));
    // With 125 of 500 seconds left, the text reads 2:05 and the fill is 0.75. `EarnTime` is at
    // least 1, so this never divides by zero.
    fill->SetFillAmount(1 - static_cast<float>(seconds) / static_cast<float>(ticketManager->EarnTime()));

    Tamsel::Page& page = ticketManager->IsTicketsFull() ? *ticketsFull : *ticketsCounting;
    // A page that is showing already is not turned to again at each update.
    if (GetNode().IsActiveInScene() && !page.IsShowing()) {
        page.GetBook().GoToPage(page);
    }
}
