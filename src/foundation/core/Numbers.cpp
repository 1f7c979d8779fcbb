/*
 * Formats and recognises numbers by the conventions of the device's language. Comma and IsNumeric
 * take their separators from the same lookup, so text that Comma writes is accepted by IsNumeric
 * under the same language. The Translate functions end in Comma, the double one after rounding.
 */
#include "foundation/core/Numbers.h"

#include <algorithm>
#include <array>

#include "engine/base/Device.h"
#include "engine/base/Shared.h"
#include "foundation/core/Collections.h"

namespace Core {
namespace {

constexpr std::size_t kGroupLength = 3;
constexpr float kAsymptoteMidpoint = 100;

struct Separators {
    std::string_view group;
    char decimal;
};

Separators DeviceSeparators() {
    using Languages = std::array<std::string_view, 7>;
    static constexpr Languages kGroupByPoint{"Dutch",      "German",  "Indonesian", "Italian",
                                             "Portuguese", "Spanish", "Turkish"};
    static constexpr Languages kGroupBySpace{"Czech", "Finnish", "French", "Polish", "Russian", "Swedish", "Ukrainian"};
    const std::string& language = Engine::Shared<Engine::Device>().language;
    if (Contains(kGroupByPoint, language)) {
        return {".", ','};
    }
    // A language in neither list falls back to a comma for groups and a point for decimals.
    return Contains(kGroupBySpace, language) ? Separators{"\u00A0", ','} : Separators{",", '.'};
}

bool IsDigit(char character) {
    return character >= '0' && character <= '9';
}

}  // namespace

std::string Comma(std::int64_t number) {
    const std::string_view separator = DeviceSeparators().group;
    const std::size_t signLength = number < 0 ? 1 : 0;
    std::string text = std::to_string(number);
    // Working from the right keeps the remaining offsets valid after each insertion: -1234567
    // becomes -1234,567 and then -1,234,567. Counting the sign in the limit stops -123 from
    // becoming -,123.
    for (std::size_t end = text.size(); end > signLength + kGroupLength; end -= kGroupLength) {
        text.insert(end - kGroupLength, separator);
    }
    return text;
}

bool IsNumeric(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
    // For text of blanks alone nothing is found, and npos + 1 wraps to 0, which leaves an empty
    // text that fails for want of a digit.
    text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
    if (text.starts_with('+') || text.starts_with('-')) {
        text.remove_prefix(1);
    }
    const auto [group, decimal] = DeviceSeparators();
    bool hasDigit = false;
    bool inFraction = false;
    while (!text.empty()) {
        std::size_t length = 1;
        if (IsDigit(text.front())) {
            hasDigit = true;
        } else if (!inFraction && text.front() == decimal) {
            inFraction = true;
        } else if (!inFraction && hasDigit && text.starts_with(group)) {
            // The separator can be longer than one byte, as the no-break space is in UTF-8, so its
            // whole length is skipped.
            length = group.size();
        } else {
            return false;
        }
        text.remove_prefix(length);
    }
    return hasDigit;
}

float Asymptote(float value) {
    // The arctangent stays within half of pi either side of 0, so the division brings it into -1
    // to 1.
    return std::atan(value / kAsymptoteMidpoint) / (Engine::kPi / 2);
}

}  // namespace Core

std::string Translate::Get(int amount) {
    return Core::Comma(amount);
}

std::string Translate::Get(double amount) {
    return Get(Engine::RoundToInt(static_cast<float>(amount)));
}
