#pragma once

#include "economy/prizes/Prize.h"
#include "economy/shop/StoreServices.h"
#include "economy/tickets/TicketManager.h"
#include "engine/scene/Component.h"
#include "goods/wallet/Currency.h"

namespace Engine {
class RichText;
}

namespace Tamsel {
class Animatable;
}

class PriceDisplay;
class PrizeDisplayManager;

/// One thing for sale in the store: a price, perhaps some bonus prizes, and a buy button. What is sold, and for what,
/// is the derived class's.
class OfferDisplay : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<OfferDisplay>& type);

    void OnTapBuy() { OnBuy(); }
    void UpdateDisplay();
    void DisplayPrizes(const Prize::List& prizes) const;
    /// Marks them as a transaction's bonus, then grants them in order.
    static void ClaimBonusPrizes(const Prize::List& prizes);

protected:
    void WhenCreated() override;
    void WhenEnabled() override;

    virtual void OnOnEnable() = 0;
    virtual void OnBuy() = 0;
    virtual void OnUpdateDisplay() = 0;
    virtual std::string GetPriceString() const = 0;

    Engine::Ref<Engine::RichText> offerCost;
    Engine::Ref<PrizeDisplayManager> prizeDisplayManager;
    Engine::Ref<PriceDisplay> priceDisplay;
};

/// Trades one currency of the wallet for another, with bonus prizes.
class ExchangeDisplay : public OfferDisplay, public CurrencySourceAble, public CurrencySinkAble {
public:
    static void Describe(Engine::TypeBuilder<ExchangeDisplay>& type);

    std::string SourceType() const override { return "Exchange"; }
    std::string SourceId() const override;
    std::string SinkType() const override { return "Exchange"; }
    std::string SinkId() const override { return ExchangeDisplay::SourceId(); }

    const Mercantile::CurrencyAmount& Value() const { return value; }
    const Mercantile::CurrencyAmount& Price() const { return price; }

protected:
    void OnOnEnable() override {}
    void OnBuy() override;
    void OnUpdateDisplay() override;
    std::string GetPriceString() const override { return price.ToString(); }
    virtual void OnBuySuccess() {}
    /// The refill of tickets reports itself as one too.
    virtual bool IsRefill() const { return false; }

    Engine::Ref<Engine::RichText> valueText;
    Mercantile::CurrencyAmount value;
    Mercantile::CurrencyAmount price;
    Prize::List bonusItems;
};

/// Fills the missing tickets of a ticket manager, at a price for each one missing.
class RefillPinsDisplay : public ExchangeDisplay, public TicketManager::TicketChangedListener {
public:
    static void Describe(Engine::TypeBuilder<RefillPinsDisplay>& type);

    static constexpr float kPricePerTicket = 3.21f;

    /// What so many missing tickets cost: in a currency of whole units, the sum rounded up to the next whole one.
    static double PriceOfTickets(double tickets, Mercantile::Currency::Discretion discretion);

    std::string SinkId() const override { return "RefillPins"; }
    void OnTicketChanged() override { OnUpdateDisplay(); }

private:
    void WhenStarted() override { ticketManager->AddTicketChangedListener(this); }
    void OnOnEnable() override;
    void OnBuy() override;
    void OnUpdateDisplay() override;
    void OnBuySuccess() override;
    bool IsRefill() const override { return true; }

    void UpdatePrice();
    void ShowFullState(bool animated);

    Engine::Ref<TicketManager> ticketManager;
    Engine::Ref<Tamsel::Animatable> offerContentAnimatable;
    bool showingFull = false;
};
