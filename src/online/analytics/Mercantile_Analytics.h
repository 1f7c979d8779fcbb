#pragma once

#include <string>

#include "economy/shop/StoreServices.h"
#include "engine/scene/Component.h"
#include "goods/wallet/Wallet.h"

namespace Mercantile {
class Ware;
class WareInventory;
}  // namespace Mercantile

/// Declares where currency comes from and where it goes, for reports.
class Mercantile_Analytics : public Engine::Component {
public:
    static void Describe(Engine::TypeBuilder<Mercantile_Analytics>& type);
};

/// Wallet operations with reporting points. Nothing in the game calls them, and the points report nothing.
struct Mercantile_Analytics_Extenstions {
    static bool BuyAndRegister(Mercantile::WareInventory& inventory, Mercantile::Ware& ware);
    static bool SpendCurrencyOn(Mercantile::Wallet& wallet, const Mercantile::CurrencyAmount& amount,
                                const CurrencySinkAble& sink, bool handleInsufficientFunds = true);
    static void AddCurrencyFrom(Mercantile::Wallet& wallet, const Mercantile::CurrencyAmount& amount,
                                const CurrencySourceAble& source);
    static void RegisterSpentOn(const Mercantile::CurrencyAmount& /*amount*/, const std::string& /*itemType*/,
                                const std::string& /*itemId*/) {}
    static void RegisterGainedFrom(const Mercantile::CurrencyAmount& /*amount*/, const std::string& /*itemType*/,
                                   const std::string& /*itemId*/) {}
};
