#pragma once

#include <compare>
#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/reflection/Forward.h"

namespace Mercantile {

class Currency;

/// So much of one currency. Adding, subtracting or comparing amounts of different currencies throws.
struct CurrencyAmount {
    /// Nothing, of no currency.
    static const CurrencyAmount Null;

    static void Describe(Engine::TypeBuilder<CurrencyAmount>& type);
    static CurrencyAmount Make(double value, Engine::Ref<Currency> currency) { return {value, currency}; }

    float FloatValue() const { return static_cast<float>(value); }
    /// Both cut toward zero, and saturate.
    int IntValue() const;
    std::int64_t LongValue() const;
    /// The currency's word for this many.
    const std::string& Descriptor() const;
    /// Rounded, with digit groups.
    std::string ToString() const;

    CurrencyAmount operator+(const CurrencyAmount& other) const;
    CurrencyAmount operator-(const CurrencyAmount& other) const;
    CurrencyAmount operator*(float factor) const { return {value * factor, currency}; }
    std::partial_ordering operator<=>(const CurrencyAmount& other) const;

    double value = 0;
    Engine::Ref<Currency> currency;
};

}  // namespace Mercantile
