#pragma once

#include "economy/EconomyReport.h"
#include "economy/tickets/TicketManager.h"
#include "foundation/audio/Noise.h"

namespace Engine {
class Image;
class RichText;
}  // namespace Engine

namespace Tamsel {
class Animatable;
class Page;
}  // namespace Tamsel

/// Shows a manager's tickets and the time to the next one. It also hands that ticket out, so each manager must have
/// exactly one display, started with the scene.
class TicketDisplay : public Engine::Component,
                      public Mercantile::Wallet::InsufficientFundsListener,
                      public TimeManager::Counter::CounterListener,
                      public TicketManager::TicketChangedListener,
                      public CurrencySourceAble,
                      public Zekko::Testable {
public:
    static void Describe(Engine::TypeBuilder<TicketDisplay>& type);

    std::string SourceType() const override { return "Timer"; }
    std::string SourceId() const override { return TicketManager::kWhilePlaying; }
    std::string AlternateSourceId() const { return TicketManager::kWhileAway; }

    void OnTap();

private:
    void WhenEnabled() override;
    void WhenStarted() override;

    void OnInsufficientFunds(Mercantile::Currency& currency) override;
    void OnCounterUpdate(int time) override;
    void OnCounterFinished() override;
    void OnTicketChanged() override { Refresh(); }

    void Refresh();

    Engine::Ref<Tamsel::Page> showPage;
    Engine::Ref<Engine::RichText> ticketAmountText;
    Engine::Ref<Engine::RichText> ticketTimerText;
    Engine::Ref<Tamsel::Animatable> insufficientTickets;
    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Tamsel::Page> ticketsCounting;
    Engine::Ref<Tamsel::Page> ticketsFull;
    Engine::Ref<TicketManager> ticketManager;
    /// When a ticket comes back while the counter is in sight.
    Brumo::Noise ticketGainedNoise;

    bool hasStarted = false;
};
