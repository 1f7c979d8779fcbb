#pragma once

#include <string>
#include <vector>

#include "economy/wallet/Wallet.h"
#include "engine/services/Billing.h"
#include "online/analytics/Analytics.h"

class CharacterProfile;
class DuelPlayer;
class RemoteDuel;
class Duel;
class GachaBox;
class Onboard;
class OnboardStep;
class PlayerProfile;
class PurchaseOfferDisplay;
class Powerup;
class Tutorial;
class TutorialStep;
struct GameResults;
struct RarePrize;
namespace Mercantile {
class Currency;
}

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

    static void RegisterAppLaunch(PlayerProfile& profile);
    static void RegisterScreenViewed(const Tamsel::Page& page);
    static void RegisterGameRated(int rate, bool skipped);

    struct AdAnalytics {
        static void RegisterAdStarted(const std::string& adId, const std::string& source);
        static void RegisterAdCompleted(const std::string& adId, const std::string& adSource, Analytics::List prize);
    };

    struct MultiplayerAnalytics {
        static void RegisterMatchLoadingStarted();
        /// The duel is not read: the session's own remote duel names the game and the opponent.
        static void RegisterMatchStarted(const Duel& duel, float waitTime);
        static void RegisterMatchCompleted(const GameResults& results, const RemoteDuel& remoteDuel);
        static void RegisterRematchRequested(const DuelPlayer& opponent);
        static void RegisterRematchAccepted(const DuelPlayer& opponent);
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
