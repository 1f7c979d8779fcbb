#pragma once

#include <string>
#include <vector>

#include "engine/services/Billing.h"
#include "goods/wallet/Wallet.h"
#include "online/analytics/Analytics.h"

class CharacterProfile;
class Duel;
class GachaBox;
class Onboard;
class OnboardStep;
class PlayerProfile;
class Profile;
class PurchaseOfferDisplay;
class Powerup;
class Tutorial;
class TutorialStep;
struct GameResults;
struct RarePrize;
namespace Mercantile {
class Currency;
}

/// The duel rank that the launch reports, which the multiplayer part provides for the run.
class DuelRankReport {
public:
    virtual ~DuelRankReport() = default;
    virtual int Rank() const = 0;
};

/// The second catalogue: one operation per thing the player does, each sent at once to the attribution, event and
/// social services.
class AnalyticsV2 {
public:
    using TransactionResult = Mercantile::Wallet::TransactionResult;

    static void LogEvent(std::string_view name, const Analytics::EventParameters& parameters);

    /// Starts the event service and opens the hub.
    static void InitializeEventSdk();
    static void Initialize() { InitializeEventSdk(); }
    static void SetEventSdkPlayerSettings();
    static void SetBundleVersion();
    static void SetPlayerLevel(int currentLevel);
    static void SetPlayerRank(int rank);

    /// With the duel rank that `DuelRankReport` gives, or 0 where nothing provides it.
    static void RegisterAppLaunch(PlayerProfile& profile);
    static void RegisterScreenViewed(const Tamsel::Page& page);
    static void RegisterGameRated(int rate, bool skipped);

    /// What the events of a duel say besides the duel itself: the ticket's price, the loadout with the player's
    /// stacks, the result for the player ("Win", "Loss" or "Quit"), and the coins that the results' prizes hold.
    static Mercantile::CurrencyAmount DuelTicketPrice();
    static Analytics::List LoadoutReport();
    static std::string ResultOf(const GameResults& results, const Engine::Ref<Profile>& player);
    static int CoinsWon(const GameResults& results);

    struct AdAnalytics {
        static void RegisterAdStarted(const std::string& adId, const std::string& source);
        static void RegisterAdCompleted(const std::string& adId, const std::string& adSource, Analytics::List prize);
    };

    struct ProgressionAnalytics {
        static void RegisterPowerupUnlocked(const std::vector<RarePrize>& prizes);
        static void RegisterLevelLoadingStarted(const CharacterProfile& challenger);
        static void RegisterLevelStarted(const Duel& duel);
        static void RegisterLevelCompleted(const GameResults& results);
    };

    struct StorePurchaseAnalytics {
        static void RegisterTransactionInitiated(const PurchaseOfferDisplay& offer,
                                                 const Engine::StoreProduct& product);
        static void RegisterTransactionCompleted(const PurchaseOfferDisplay& offer, const Engine::StoreProduct& product,
                                                 const TransactionResult& result);
        static void RegisterTransactionFailed(const Engine::StoreProduct& product,
                                              Engine::PurchaseFailureReason reason);
        static void RegisterPowerupRecharge(const TransactionResult& result, const Powerup& powerup);
        static void RegisterPurchasePowerup(const TransactionResult& result, const Powerup& powerup);
        static void RegisterBoxPurchase(const TransactionResult& result, const GachaBox& box);
        static void RegisterLifeRefill(const TransactionResult& result, const Mercantile::Currency& life);
    };

    struct TutorialAnalytics {
        static void RegisterTutorialStarted(const Tutorial& tutorial);
        static void RegisterTutorialStepCompleted(const TutorialStep& step);
        static void RegisterTutorialCompleted(const Tutorial& tutorial);
        static void RegisterOnboardStarted(const Onboard& onboard);
        static void RegisterOnboardStepCompleted(const OnboardStep& step);
        static void RegisterOnboardCompleted(const Onboard& onboard);
    };
};
