#pragma once

#include <string>
#include <string_view>

#include "goods/wallet/CurrencyAmount.h"

class Powerup;

/// Something that gives the player currency, under the names that reports use for it.
struct CurrencySourceAble {
    virtual ~CurrencySourceAble() = default;
    virtual std::string SourceType() const = 0;
    virtual std::string SourceId() const = 0;
};

/// Hears what the player earns. Nothing is reported unless one is provided.
struct EconomyReport {
    virtual ~EconomyReport() = default;
    virtual void RegisterEarnPrize(Mercantile::CurrencyAmount amount, std::string_view prizeSource) = 0;
    virtual void RegisterEarnTickets(Mercantile::CurrencyAmount amount, std::string_view earnType) = 0;
    virtual void RegisterUnlockPowerup(const Powerup& powerup) = 0;
};
