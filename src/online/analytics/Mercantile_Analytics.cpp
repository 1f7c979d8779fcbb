/*
 * Runs wallet and inventory operations and hands the amount of currency spent or gained, with the
 * type and id of its sink or source, to a reporting point.
 */
#include "online/analytics/Mercantile_Analytics.h"

#include "engine/reflection/Reflect.h"
#include "goods/wallet/WareInventory.h"

ULVARO_REGISTER(Mercantile_Analytics);

void Mercantile_Analytics::Describe(Engine::TypeBuilder<Mercantile_Analytics>& /*type*/) {}

bool Mercantile_Analytics_Extenstions::BuyAndRegister(Mercantile::WareInventory& inventory, Mercantile::Ware& ware) {
    return inventory.Buy(&ware);
}

// Returns the wallet's own verdict on the spend; the reporting point has no say in it. The
// handleInsufficientFunds choice goes to the wallet unchanged.
bool Mercantile_Analytics_Extenstions::SpendCurrencyOn(Mercantile::Wallet& wallet,
                                                       const Mercantile::CurrencyAmount& amount,
                                                       const CurrencySinkAble& sink, bool handleInsufficientFunds) {
    const auto result = wallet.SpendCurrency(amount, handleInsufficientFunds);
    RegisterSpentOn(amount, sink.SinkType(), sink.SinkId());
    return result.successful;
}

// Returns nothing, so a caller learns of no outcome.
void Mercantile_Analytics_Extenstions::AddCurrencyFrom(Mercantile::Wallet& wallet,
                                                       const Mercantile::CurrencyAmount& amount,
                                                       const CurrencySourceAble& source) {
    wallet.AddCurrency(amount);
    RegisterGainedFrom(amount, source.SourceType(), source.SourceId());
}
