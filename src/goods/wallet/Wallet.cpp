/*
 * Holds a slot for each currency the wallet knows and moves amounts in and out of the slots.
 * WhenCreated fills them from the persistent source, which is also a listener for later changes.
 * Adding and spending read a slot, write it back, trigger the listeners and return a result with
 * the balances before and after. No slots are added here: GetCurrencyAmount throws for a currency
 * without one, and SetCurrencyAmount ignores it.
 */
#include "goods/wallet/Wallet.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/reflection/Reflect.h"
#include "goods/wallet/Currency.h"

namespace Mercantile {
namespace {

using Engine::Ref;

// The first match wins. A miss gives Null, and its empty currency is what tells it apart from a
// balance of 0.
CurrencyAmount AmountIn(std::span<const CurrencyAmount> amounts, Ref<Currency> currency) {
    for (const CurrencyAmount& amount : amounts) {
        if (amount.currency == currency) {
            return amount;
        }
    }
    return CurrencyAmount::Null;
}

}  // namespace

ULVARO_REGISTER(Wallet);

void Wallet::Describe(Engine::TypeBuilder<Wallet>& type) {
    type.Field("currencies", &Wallet::currencies).Field("persistentSource", &Wallet::persistentSource);
}

void Wallet::WhenCreated() {
    const Ref<Source> source = persistentSource.As<Source>();
    if (!source) {
        throw std::invalid_argument("Provided persistent source does not implement Wallet.Source");
    }
    // Registered before the triggers at the end, so the source is told of the loaded balances too,
    // including those rounded up below.
    AddCurrencyChangedListener(source);
    const std::vector<CurrencyAmount> stored = source->GetCurrencies();
    for (CurrencyAmount& slot : currencies) {
        // A currency that the source does not hold keeps the amount already in its slot as the
        // starting balance.
        if (CurrencyAmount amount = AmountIn(stored, slot.currency); amount.currency) {
            // A currency of whole units holds whole balances. A fraction in a save came from a price charged
            // above what was shown, so the player gets it back.
            if (amount.currency->discretion == Currency::Discretion::Integer) {
                // A stored 9.25 becomes 10; a whole balance stays as it is.
                amount.value = std::ceil(amount.value);
            }
            slot = amount;
        }
    }
    // A second loop, so that all slots are filled before the first listener runs and one that
    // reads another currency finds its loaded balance. Slots that did not change are announced as
    // well.
    for (const CurrencyAmount& slot : currencies) {
        TriggerCurrencyChanged(*slot.currency);
    }
}

// A balance of 0 is an ordinary answer; only a currency without a slot throws, with its own
// message when the currency is null.
CurrencyAmount Wallet::GetCurrencyAmount(Ref<Currency> currency) const {
    const CurrencyAmount held = AmountIn(currencies, currency);
    if (!held.currency) {
        throw std::invalid_argument(currency ? "Wallet does not have requested currency"
                                             : "Trying to access null currency");
    }
    return held;
}

// An unknown currency throws before anything is written. The result is completed before the
// listeners run, so what they do to the wallet does not show in it.
Wallet::TransactionResult Wallet::AddCurrency(CurrencyAmount amount) {
    TransactionResult result = TransactionResult::Start(*this);
    SetCurrencyAmount(GetCurrencyAmount(amount.currency) + amount);
    result.transferredCurrencies = {amount};
    result.Complete(*this);
    TriggerCurrencyChanged(*amount.currency);
    return result;
}

// A lack of funds is reported through `successful`, not by an exception, and leaves the slot
// alone. A balance of 10 pays a price of 10 and refuses 11. An unknown currency still throws.
Wallet::TransactionResult Wallet::SpendCurrency(CurrencyAmount amount, bool handleInsufficientFunds) {
    Engine::Log::Info("Spend currency " + amount.ToString());
    const CurrencyAmount held = GetCurrencyAmount(amount.currency);
    Engine::Log::Info("Available is " + held.ToString());

    TransactionResult result = TransactionResult::Start(*this);
    result.successful = CanSpendCurrency(amount, handleInsufficientFunds);
    if (result.successful) {
        SetCurrencyAmount(held - amount);
        Engine::Log::Info("Currency after modification is " + (held - amount).ToString());
        TriggerCurrencyChanged(*amount.currency);
    }
    // Set after a refusal too, when it is the amount asked for and not one that moved, so check
    // `successful` first.
    result.transferredCurrencies = {amount};
    result.postTransactionCurrencies = currencies;
    return result;
}

// With handleInsufficientFunds set, a refusal also notifies the insufficient-funds listeners
// before it returns; pass false for a silent check.
bool Wallet::CanSpendCurrency(CurrencyAmount amount, bool handleInsufficientFunds) const {
    const bool canSpend = amount <= GetCurrencyAmount(amount.currency);
    if (!canSpend && handleInsufficientFunds) {
        InsufficientFundsListeners.Trigger(&InsufficientFundsListener::OnInsufficientFunds, *amount.currency);
    }
    return canSpend;
}

// Neither this nor SetCurrencies triggers the change listeners, so a caller that wants them told
// must do it afterwards, as AddCurrency and SpendCurrency do.
void Wallet::SetCurrencyAmount(CurrencyAmount amount) {
    for (CurrencyAmount& slot : currencies) {
        if (slot.currency == amount.currency) {
            slot = amount;
        }
    }
}

void Wallet::SetCurrencies(std::span<const CurrencyAmount> amounts) {
    for (const CurrencyAmount& amount : amounts) {
        SetCurrencyAmount(amount);
    }
}

void Wallet::AddInsufficientFundsListener(Ref<InsufficientFundsListener> listener) {
    InsufficientFundsListeners.Add(listener);
}

void Wallet::RemoveInsufficientFundsListener(Ref<InsufficientFundsListener> listener) {
    InsufficientFundsListeners.Remove(listener);
}

void Wallet::AddCurrencyChangedListener(Ref<CurrencyChangedListener> listener) {
    CurrencyChangedListeners.Add(listener);
}

void Wallet::AddCurrencyChangedListener(Ref<CurrencyChangedListener> listener, Ref<Currency> currency) {
    // Entries whose listener is gone are swept out at each addition, which keeps the list from
    // filling up with them. The same pair added twice is called twice.
    std::erase_if(PerCurrencyChangedListeners, [](const PerCurrencyListener& entry) { return !entry.listener; });
    PerCurrencyChangedListeners.push_back({currency, listener});
}

// Takes the listener off the general list and off every single currency it was added for.
void Wallet::RemoveCurrencyChangedListener(Ref<CurrencyChangedListener> listener) {
    CurrencyChangedListeners.Remove(listener);
    std::erase_if(PerCurrencyChangedListeners,
                  [&](const PerCurrencyListener& entry) { return entry.listener == listener; });
}

void Wallet::TriggerCurrencyChanged(Currency& currency) const {
    CurrencyChangedListeners.Trigger(&CurrencyChangedListener::OnCurrencyChanged, currency);
    // The copy lets a listener add or remove entries while it is being called. An entry removed
    // during the round is still called in it if its listener exists, and one added waits for the
    // next change.
    for (const PerCurrencyListener& entry : std::vector(PerCurrencyChangedListeners)) {
        if (entry.listener && entry.currency == &currency) {
            entry.listener->OnCurrencyChanged(currency);
        }
    }
}

// Copies the balances, so it must be called before the slot is written.
Wallet::TransactionResult Wallet::TransactionResult::Start(const Wallet& wallet) {
    return {.preTransactionCurrencies = wallet.currencies};
}

// Call it after the slot is written, since it copies the balances as they stand and marks success
// without a check.
void Wallet::TransactionResult::Complete(const Wallet& wallet) {
    successful = true;
    postTransactionCurrencies = wallet.currencies;
}

// This getter and the two below give Null for a currency they do not find, where
// Wallet::GetCurrencyAmount would throw.
CurrencyAmount Wallet::TransactionResult::GetTransferredCurrencyAmount(Ref<Currency> currency) const {
    return AmountIn(transferredCurrencies, currency);
}

CurrencyAmount Wallet::TransactionResult::GetPreTransactionCurrencyAmount(Ref<Currency> currency) const {
    return AmountIn(preTransactionCurrencies, currency);
}

CurrencyAmount Wallet::TransactionResult::GetPostTransactionCurrencyAmount(Ref<Currency> currency) const {
    return AmountIn(postTransactionCurrencies, currency);
}

}  // namespace Mercantile
