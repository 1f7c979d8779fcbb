/*
 * Turns the reports of the game, shop, tutorials and ads into calls on the analytics classes,
 * mostly by passing the arguments straight on. Two catalogues of events sit behind it: those of
 * Analytics form the first and those of AnalyticsV2 the second. It decides something itself where
 * a report's form depends on what the source, sink or offer really is, which a dynamic_cast finds
 * out. The object holds no state, so no report here relies on an earlier one. ProvideAll has to
 * run before callers can reach the object through its interfaces.
 */
#include "online/analytics/AnalyticsReports.h"

#include "economy/shop/OfferDisplay.h"
#include "economy/shop/PurchaseOfferDisplay.h"
#include "engine/base/Shared.h"
#include "engine/scene/Node.h"
#include "online/analytics/Analytics.h"
#include "online/analytics/AnalyticsV2.h"
#include "online/analytics/AnalyticsV2Events.h"
#include "online/analytics/Attribution.h"

using Tutorials = AnalyticsV2::TutorialAnalytics;
using Progression = AnalyticsV2::ProgressionAnalytics;
using Purchases = AnalyticsV2::StorePurchaseAnalytics;

void AnalyticsReports::RegisterSettings(const GameSettings& settings) {
    Analytics::RegisterSettings(settings);
}

void AnalyticsReports::RegisterOnboardStarted(const Onboard& onboard) {
    Tutorials::RegisterOnboardStarted(onboard);
}

void AnalyticsReports::RegisterOnboardStepCompleted(const OnboardStep& step) {
    Tutorials::RegisterOnboardStepCompleted(step);
}

void AnalyticsReports::RegisterOnboardCompleted(const Onboard& onboard) {
    Tutorials::RegisterOnboardCompleted(onboard);
}

void AnalyticsReports::RegisterTutorialStarted(const Tutorial& tutorial) {
    Tutorials::RegisterTutorialStarted(tutorial);
}

void AnalyticsReports::RegisterTutorialStepCompleted(const TutorialStep& step) {
    Tutorials::RegisterTutorialStepCompleted(step);
}

void AnalyticsReports::RegisterTutorialCompleted(const Tutorial& tutorial) {
    Tutorials::RegisterTutorialCompleted(tutorial);
}

void AnalyticsReports::RegisterSpending(const CharacterProfile& challenger) {
    Analytics::RegisterSpending(challenger);
}

// An exchange offer goes through RegisterExchange as an Earn event, with the name of its scene
// node as the item. Another source is reported under its own type and id, and the provider group
// is left unset.
void AnalyticsReports::RegisterEarning(Mercantile::CurrencyAmount amount, const CurrencySourceAble& source) {
    if (const auto* exchange = dynamic_cast<const ExchangeDisplay*>(&source)) {
        Analytics::RegisterExchange(Analytics::Earn, exchange->GetNode().Name(), amount);
    } else {
        Analytics::RegisterEarning(source.SourceType(), std::nullopt, source.SourceId(), amount);
    }
}

void AnalyticsReports::RegisterStartChallenge(const CharacterProfile& challenger) {
    Analytics::RegisterStartChallenge(challenger);
}

void AnalyticsReports::RegisterEndChallenge(const GameResults& results) {
    Analytics::RegisterEndChallenge(results);
}

void AnalyticsReports::RegisterLevelLoadingStarted(const CharacterProfile& challenger) {
    Progression::RegisterLevelLoadingStarted(challenger);
}

void AnalyticsReports::RegisterLevelStarted(const Duel& duel) {
    Progression::RegisterLevelStarted(duel);
}

void AnalyticsReports::RegisterLevelCompleted(const GameResults& results) {
    Progression::RegisterLevelCompleted(results);
}

void AnalyticsReports::SetPlayerLevel(int level) {
    AnalyticsV2::SetPlayerLevel(level);
}

// The prize source fills the provider group and the provider stays unset. With "Daily" as the
// source, the event has the type Prize, the group Daily and a null provider.
void AnalyticsReports::RegisterEarnPrize(Mercantile::CurrencyAmount amount, std::string_view prizeSource) {
    Analytics::RegisterEarning("Prize", std::string(prizeSource), std::nullopt, amount);
}

// The type and the provider are fixed here, so apart from the amount, earnType in the provider
// group is what tells one ticket gain from another.
void AnalyticsReports::RegisterEarnTickets(Mercantile::CurrencyAmount amount, std::string_view earnType) {
    Analytics::RegisterEarning("Timer", std::string(earnType), "Ticket Counter", amount);
}

void AnalyticsReports::RegisterUnlockPowerup(const Powerup& powerup) {
    Analytics::RegisterUnlockPowerup(powerup);
}

// Report this before the prizes enter the player's inventory: they are compared with what the
// player holds at the moment of the call, and a powerup that is already there counts as held.
void AnalyticsReports::RegisterPowerupUnlocked(const std::vector<RarePrize>& prizes) {
    Progression::RegisterPowerupUnlocked(prizes);
}

void AnalyticsReports::RegisterBoxPurchase(const GachaBox& box, const Mercantile::Wallet::TransactionResult& result) {
    Purchases::RegisterBoxPurchase(result, box);
}

void AnalyticsReports::RegisterPowerupRecharge(const Mercantile::Wallet::TransactionResult& payment,
                                               const Powerup& powerup) {
    Purchases::RegisterPowerupRecharge(payment, powerup);
}

// An event goes out if the offer is a PurchaseOfferDisplay and the store has a product for it.
// Without a product there is no price, currency or transaction id to fill the event with, so the
// report is dropped silently.
void AnalyticsReports::TransactionInitiated(const OfferDisplay& offer,
                                            const std::optional<Engine::StoreProduct>& product) {
    if (const auto* purchase = dynamic_cast<const PurchaseOfferDisplay*>(&offer); purchase != nullptr && product) {
        Purchases::RegisterTransactionInitiated(*purchase, *product);
    }
}

void AnalyticsReports::TransactionCompleted(const OfferDisplay& offer, const Engine::StoreProduct& product,
                                            const Mercantile::Wallet::TransactionResult& result) {
    if (const auto* purchase = dynamic_cast<const PurchaseOfferDisplay*>(&offer)) {
        Purchases::RegisterTransactionCompleted(*purchase, product, result);
    }
    // This stays outside the condition above: attribution hears of a completed purchase whatever
    // the offer's kind, while the detailed event needs a PurchaseOfferDisplay.
    Attribution::RegisterPurchase();
}

void AnalyticsReports::TransactionFailed(const Engine::StoreProduct& product, Engine::PurchaseFailureReason reason) {
    Purchases::RegisterTransactionFailed(product, reason);
}

// The counterpart of RegisterEarning for currency that the player gives up. An exchange is again
// named by its node, so its Spend and its Earn carry the same item and can be matched.
void AnalyticsReports::RegisterSpending(Mercantile::CurrencyAmount amount, const CurrencySinkAble& sink) {
    if (const auto* exchange = dynamic_cast<const ExchangeDisplay*>(&sink)) {
        Analytics::RegisterExchange(Analytics::Spend, exchange->GetNode().Name(), amount);
    } else {
        Analytics::RegisterSpendingOn(sink.SinkType(), sink.SinkId(), amount);
    }
}

void AnalyticsReports::RegisterLifeRefill(const Mercantile::Wallet::TransactionResult& result,
                                          const Mercantile::Currency& currency) {
    Purchases::RegisterLifeRefill(result, currency);
}

void AnalyticsReports::RegisterPurchasePowerup(const Mercantile::Wallet::TransactionResult& result,
                                               const Powerup& powerup) {
    Purchases::RegisterPurchasePowerup(result, powerup);
}

void AnalyticsReports::AdStarted(const std::string& adId, const std::string& source) {
    AnalyticsV2::AdAnalytics::RegisterAdStarted(adId, source);
}

// This belongs to the first catalogue, while AdStarted and AdCompleted belong to the second, so it
// carries the service's name and not an ad id.
void AnalyticsReports::AdViewed(const std::string& serviceName, bool completed) {
    Analytics::RegisterAd(serviceName, completed);
}

void AnalyticsReports::AdCompleted(const std::string& adId, const std::string& source,
                                   const std::vector<PrizeEntry>& entries) {
    Analytics::List prizes;
    for (const PrizeEntry& entry : entries) {
        // The event's prize list holds generic values, so an entry becomes a PrizeAmount and then
        // a map. The false keeps the field names as declared instead of title-cased. With no
        // entries the list is empty and the event is still sent.
        prizes.emplace_back(
            Analytics::EventParameters::ToDictionary(PrizeAmount(entry.type, entry.item, entry.quantity), false));
    }
    AnalyticsV2::AdAnalytics::RegisterAdCompleted(adId, source, std::move(prizes));
}

void AnalyticsReports::ReportError(std::string_view errorId, std::string_view message, std::string_view errorClass) {
    Analytics::ReportError(errorId, message, errorClass);
}

// One instance serves ten interfaces, with one Provide call for each base of the class. A base
// added to AnalyticsReports needs its own line here, or nobody reaches this object through it.
void AnalyticsReports::ProvideAll() {
    const auto reports = std::make_shared<AnalyticsReports>();
    Engine::Provide<SettingsReporter>(reports);
    Engine::Provide<OnboardingAnalytics>(reports);
    Engine::Provide<TutorialReports>(reports);
    Engine::Provide<CampaignReport>(reports);
    Engine::Provide<EconomyReport>(reports);
    Engine::Provide<BoxReport>(reports);
    Engine::Provide<PowerupRechargeReport>(reports);
    Engine::Provide<FailureReporter>(reports);
    Engine::Provide<StoreReport>(reports);
    Engine::Provide<AdReport>(reports);
}
