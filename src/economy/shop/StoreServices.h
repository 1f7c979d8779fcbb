#pragma once

#include <string>
#include <vector>

#include "economy/EconomyReport.h"
#include "engine/services/Billing.h"
#include "goods/wallet/Wallet.h"

class OfferDisplay;
class Powerup;

/// Something that takes the player's currency, under the names that reports use for it.
struct CurrencySinkAble {
    virtual ~CurrencySinkAble() = default;
    virtual std::string SinkType() const = 0;
    virtual std::string SinkId() const = 0;
};

/// Hears what the store sells. Nothing is reported unless one is provided.
struct StoreReport {
    virtual ~StoreReport() = default;

    /// A real-money purchase was asked of the store; the product is absent when the store did not know it.
    virtual void TransactionInitiated(const OfferDisplay& offer,
                                      const std::optional<Engine::StoreProduct>& product) = 0;
    virtual void TransactionCompleted(const OfferDisplay& offer, const Engine::StoreProduct& product,
                                      const Mercantile::Wallet::TransactionResult& result) = 0;
    virtual void TransactionFailed(const Engine::StoreProduct& product, Engine::PurchaseFailureReason reason) = 0;
    virtual void RegisterSpending(Mercantile::CurrencyAmount amount, const CurrencySinkAble& sink) = 0;
    virtual void RegisterEarning(Mercantile::CurrencyAmount amount, const CurrencySourceAble& source) = 0;
    virtual void RegisterLifeRefill(const Mercantile::Wallet::TransactionResult& result,
                                    const Mercantile::Currency& currency) = 0;
    virtual void RegisterPurchasePowerup(const Mercantile::Wallet::TransactionResult& result,
                                         const Powerup& powerup) = 0;
};

/// Hears of the achievements that the store grants, if one is provided.
struct StoreAchievements {
    enum class Achievement { CantGetEnough, ExpensiveTastes, Shopaholic };

    virtual ~StoreAchievements() = default;
    virtual void Grant(Achievement achievement) = 0;
};

/// Whether the game may reach the outside world now. Where none is provided, it may.
struct Connectivity {
    virtual ~Connectivity() = default;
    /// False tells the player so, as a popup of its own.
    virtual bool ConfirmConnected() = 0;
    /// Whether the internet answers now; tells the player nothing.
    virtual bool IsReachable() { return true; }
};

/// Hears what rewarded ads do. Nothing is reported unless one is provided.
struct AdReport {
    /// One thing that the box opened after an ad gave.
    struct PrizeEntry {
        /// "Currency", "Powerup", "Ware" or "MultiWare".
        std::string type;
        std::string item;
        int quantity = 0;
    };

    virtual ~AdReport() = default;
    /// An ad began; `source` names the offer that asked for it.
    virtual void AdStarted(const std::string& adId, const std::string& source) = 0;
    /// An ad was watched to its end, before any offer pays for it.
    virtual void AdViewed(const std::string& serviceName, bool completed) = 0;
    /// The first box opened after an ad, with what it gave.
    virtual void AdCompleted(const std::string& adId, const std::string& source,
                             const std::vector<PrizeEntry>& entries) = 0;
};
