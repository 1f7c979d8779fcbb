/*
 * Does arithmetic, comparison and conversion on amounts that carry their currency. Addition,
 * subtraction and comparison pass through RefuseMixing before they touch the values, while the
 * integer getters and the choice of descriptor share one guarded cast.
 */
#include "goods/wallet/CurrencyAmount.h"

#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/reflection/Reflect.h"
#include "foundation/core/Numbers.h"
#include "goods/wallet/Currency.h"

namespace Mercantile {
namespace {

/// A saved balance can be any number, so the cast must be guarded.
template <class Integer>
Integer Truncated(double value) {
    using Limits = std::numeric_limits<Integer>;
    // Casting a double outside the integer's range is undefined. The largest int64 becomes 2^63 as
    // a double, one too many, so the test must be strict. NaN fails this test and the next one,
    // and ends as the minimum.
    if (std::abs(value) < static_cast<double>(Limits::max())) {
        return static_cast<Integer>(value);
    }
    return value > 0 ? Limits::max() : Limits::min();
}

void RefuseMixing(const CurrencyAmount& first, const CurrencyAmount& second, std::string_view verb,
                  std::string_view link) {
    // Two amounts without a currency pass; one with and one without throw.
    if (first.currency != second.currency) {
        const auto name = [](const CurrencyAmount& amount) {
            return amount.currency ? amount.currency->Name() : "none";
        };
        // The second operand is named first, so a - b reads as "subtract currency b from a".
        throw std::invalid_argument(
            Engine::Format("Attempt to {} currency {} {} {}", verb, name(second), link, name(first)));
    }
}

}  // namespace

const CurrencyAmount CurrencyAmount::Null;

void CurrencyAmount::Describe(Engine::TypeBuilder<CurrencyAmount>& type) {
    type.Field("value", &CurrencyAmount::value).Field("currency", &CurrencyAmount::currency);
}

int CurrencyAmount::IntValue() const {
    return Truncated<int>(value);
}

std::int64_t CurrencyAmount::LongValue() const {
    return Truncated<std::int64_t>(value);
}

// The value is cut before the choice, so 1.9 takes the singular and 0.5 the plural. The amount
// must have a currency, which Null does not.
const std::string& CurrencyAmount::Descriptor() const {
    return IntValue() == 1 ? currency->singularDescriptor : currency->pluralDescriptor;
}

std::string CurrencyAmount::ToString() const {
    return Translate::Get(value);
}

CurrencyAmount CurrencyAmount::operator+(const CurrencyAmount& other) const {
    RefuseMixing(*this, other, "add", "and");
    return {value + other.value, currency};
}

CurrencyAmount CurrencyAmount::operator-(const CurrencyAmount& other) const {
    RefuseMixing(*this, other, "subtract", "from");
    return {value - other.value, currency};
}

// With a NaN value the result is unordered, so <, <=, > and >= are all false.
std::partial_ordering CurrencyAmount::operator<=>(const CurrencyAmount& other) const {
    RefuseMixing(*this, other, "compare", "with");
    return value <=> other.value;
}

}  // namespace Mercantile
