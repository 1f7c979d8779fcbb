/*
 * Declares the one class that implements ten reporting interfaces, so that code which reports
 * depends on those interfaces and not on the analytics classes. Callers reach it through the
 * interfaces under which ProvideAll provides it. It has no fields, so the overrides do not depend
 * on one another, and the two forms of RegisterSpending are told apart by their arguments.
 */
#pragma once

#include "economy/EconomyReport.h"
#include "economy/boxes/BoxReport.h"
#include "economy/shop/StoreServices.h"
#include "foundation/configuration/SettingsManager.h"
#include "game/campaign/CampaignReport.h"
#include "game/match/hud/powerups/PowerupDisplayState.h"
#include "game/tutorials/TutorialReports.h"
#include "match/diagnostics/Failure.h"
#include "ui/onboarding/OnboardingServices.h"

/// Hears what the layers below report, and hands each report to the analytics hub.
class AnalyticsReports final : public SettingsReporter,
                               public OnboardingAnalytics,
                               public TutorialReports,
                               public CampaignReport,
                               public EconomyReport,
                               public BoxReport,
                               public PowerupRechargeReport,
                               public StoreReport,
                               public AdReport,
                               public FailureReporter {
public:
    void RegisterSettings(const GameSettings& settings) override;

    void RegisterOnboardStarted(const Onboard& onboard) override;
    void RegisterOnboardStepCompleted(const OnboardStep& step) override;
    void RegisterOnboardCompleted(const Onboard& onboard) override;

    void RegisterTutorialStarted(const Tutorial& tutorial) override;
    void RegisterTutorialStepCompleted(const TutorialStep& step) override;
    void RegisterTutorialCompleted(const Tutorial& tutorial) override;

    // Covers the cost of a challenge; the overload that takes an amount covers the other sinks.
    void RegisterSpending(const CharacterProfile& challenger) override;
    // The run-time type of the source matters: an ExchangeDisplay is reported differently from
    // other sources.
    void RegisterEarning(Mercantile::CurrencyAmount amount, const CurrencySourceAble& source) override;
    void RegisterStartChallenge(const CharacterProfile& challenger) override;
    void RegisterEndChallenge(const GameResults& results) override;
    void RegisterLevelLoadingStarted(const CharacterProfile& challenger) override;
    void RegisterLevelStarted(const Duel& duel) override;
    void RegisterLevelCompleted(const GameResults& results) override;
    // Sends no event. The level goes directly to the event service, even while the hub is closed.
    void SetPlayerLevel(int level) override;

    void RegisterEarnPrize(Mercantile::CurrencyAmount amount, std::string_view prizeSource) override;
    void RegisterEarnTickets(Mercantile::CurrencyAmount amount, std::string_view earnType) override;
    void RegisterUnlockPowerup(const Powerup& powerup) override;

    void RegisterPowerupUnlocked(const std::vector<RarePrize>& prizes) override;
    void RegisterBoxPurchase(const GachaBox& box, const Mercantile::Wallet::TransactionResult& result) override;

    void RegisterPowerupRecharge(const Mercantile::Wallet::TransactionResult& payment, const Powerup& powerup) override;

    // An empty product is allowed, and means that nothing is reported.
    void TransactionInitiated(const OfferDisplay& offer, const std::optional<Engine::StoreProduct>& product) override;
    // The coins and jewels gained are worked out from the balances in the result, so it must be
    // the result of this very purchase.
    void TransactionCompleted(const OfferDisplay& offer, const Engine::StoreProduct& product,
                              const Mercantile::Wallet::TransactionResult& result) override;
    // Takes no offer, so the event cannot say what the purchase would have brought.
    void TransactionFailed(const Engine::StoreProduct& product, Engine::PurchaseFailureReason reason) override;
    void RegisterSpending(Mercantile::CurrencyAmount amount, const CurrencySinkAble& sink) override;
    // The currency is the one being refilled, not the one paid; its name becomes the item's id.
    void RegisterLifeRefill(const Mercantile::Wallet::TransactionResult& result,
                            const Mercantile::Currency& currency) override;
    void RegisterPurchasePowerup(const Mercantile::Wallet::TransactionResult& result, const Powerup& powerup) override;

    void AdStarted(const std::string& adId, const std::string& source) override;
    void AdViewed(const std::string& serviceName, bool completed) override;
    // The entries are converted into the event's own list during the call, so the caller's vector
    // need not outlive it.
    void AdCompleted(const std::string& adId, const std::string& source,
                     const std::vector<PrizeEntry>& entries) override;

    void ReportError(std::string_view errorId, std::string_view message, std::string_view errorClass) override;

    /// Provides this as the receiver of every report above.
    static void ProvideAll();
};
