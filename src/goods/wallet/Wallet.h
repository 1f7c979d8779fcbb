#pragma once

#include <span>

#include "engine/base/Listeners.h"
#include "engine/scene/Component.h"
#include "goods/wallet/CurrencyAmount.h"

namespace Engine {
class Asset;
}

namespace Mercantile {

/// Holds one amount of each currency, and is the only place where balances change. It saves nothing itself: its source
/// gives it the stored balances when it is created, and hears every change.
class Wallet : public Engine::Component {
public:
    struct InsufficientFundsListener {
        virtual ~InsufficientFundsListener() = default;
        virtual void OnInsufficientFunds(Currency& currency) = 0;
    };

    struct CurrencyChangedListener {
        virtual ~CurrencyChangedListener() = default;
        virtual void OnCurrencyChanged(Currency& currency) = 0;
    };

    struct Source : CurrencyChangedListener {
        /// In any order, and perhaps of currencies that the wallet does not hold.
        virtual std::vector<CurrencyAmount> GetCurrencies() const = 0;
    };

    /// What an operation moved, with copies of all the balances before and after it.
    struct TransactionResult {
        /// With `Complete`, frames a change that other operations make.
        static TransactionResult Start(const Wallet& wallet);
        void Complete(const Wallet& wallet);

        /// Each gives `CurrencyAmount::Null` for a currency that is not listed.
        CurrencyAmount GetTransferredCurrencyAmount(Engine::Ref<Currency> currency) const;
        CurrencyAmount GetPreTransactionCurrencyAmount(Engine::Ref<Currency> currency) const;
        CurrencyAmount GetPostTransactionCurrencyAmount(Engine::Ref<Currency> currency) const;

        bool successful = false;
        /// What was asked for, even when it was refused.
        std::vector<CurrencyAmount> transferredCurrencies;
        std::vector<CurrencyAmount> preTransactionCurrencies;
        std::vector<CurrencyAmount> postTransactionCurrencies;
    };

    static void Describe(Engine::TypeBuilder<Wallet>& type);

    const std::vector<CurrencyAmount>& Currencies() const { return currencies; }
    /// Throws for a currency that the wallet has no slot for, as adding and spending do.
    CurrencyAmount GetCurrencyAmount(Engine::Ref<Currency> currency) const;
    CurrencyAmount operator[](Engine::Ref<Currency> currency) const { return GetCurrencyAmount(currency); }

    /// A negative amount lowers the balance.
    TransactionResult AddCurrency(CurrencyAmount amount);
    void AddCurrency(float amount, Engine::Ref<Currency> currency) { AddCurrency({amount, currency}); }
    /// With `handleInsufficientFunds`, a refusal is told to the insufficient-funds listeners.
    TransactionResult SpendCurrency(CurrencyAmount amount, bool handleInsufficientFunds = true);
    bool CanSpendCurrency(CurrencyAmount amount, bool handleInsufficientFunds = true) const;
    /// These two tell nobody, and ignore a currency without a slot.
    void SetCurrencyAmount(CurrencyAmount amount);
    void SetCurrencies(std::span<const CurrencyAmount> amounts);

    void AddInsufficientFundsListener(Engine::Ref<InsufficientFundsListener> listener);
    void RemoveInsufficientFundsListener(Engine::Ref<InsufficientFundsListener> listener);
    /// Listeners of every currency are told before those of one.
    void AddCurrencyChangedListener(Engine::Ref<CurrencyChangedListener> listener);
    /// A listener added twice for one currency is told twice.
    void AddCurrencyChangedListener(Engine::Ref<CurrencyChangedListener> listener, Engine::Ref<Currency> currency);
    void RemoveCurrencyChangedListener(Engine::Ref<CurrencyChangedListener> listener);

private:
    struct PerCurrencyListener {
        Engine::Ref<Currency> currency;
        Engine::Ref<CurrencyChangedListener> listener;
    };

    void WhenCreated() override;
    void TriggerCurrencyChanged(Currency& currency) const;

    Engine::Listeners<InsufficientFundsListener> InsufficientFundsListeners;
    std::vector<PerCurrencyListener> PerCurrencyChangedListeners;
    Engine::Listeners<CurrencyChangedListener> CurrencyChangedListeners;
    /// One slot for each currency, authored with its starting value.
    std::vector<CurrencyAmount> currencies;
    Engine::Ref<Engine::Asset> persistentSource;
};

}  // namespace Mercantile
