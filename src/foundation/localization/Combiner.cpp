/*
 * Puts words into the placeholders of a phrase, either one word everywhere or numbered words each
 * in its place. Both forms read the phrase only once, so a placeholder inside an inserted word
 * stays as it is.
 */
#include "foundation/localization/Combiner.h"

#include <charconv>

#include "foundation/core/Texts.h"

namespace Redadaz {
namespace {

constexpr std::string_view kPlaceHolder = "_{@}_";
constexpr std::string_view kOpening = "_{@";
constexpr std::string_view kClosing = "}_";

}  // namespace

std::string Combiner::Combine(std::string_view statement, std::string_view word) {
    // Relies on `Split` keeping empty parts, or a placeholder at the start or end would vanish
    // without its word.
    return Core::Concatenate(Core::Split(statement, kPlaceHolder), word);
}

std::string Combiner::Combine(std::string_view statement, const std::vector<std::string>& words) {
    std::string text;
    for (auto start = statement.find(kOpening); start != std::string_view::npos; start = statement.find(kOpening)) {
        text += statement.substr(0, start);
        statement.remove_prefix(start + kOpening.size());
        const std::string_view digits = statement.substr(0, statement.find_first_not_of("0123456789"));
        // Not a numbered placeholder after all: the opening goes out as plain text and the search
        // goes on behind it. "_{@x}_" thus stays unchanged.
        if (digits.empty() || !statement.substr(digits.size()).starts_with(kClosing)) {
            text += kOpening;
            continue;
        }
        std::size_t number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // Numbers start at 1, so "_{@2}_ of _{@3}_" with the words "a" and "b" becomes "b of -". A
        // number too large for `from_chars` leaves 0, which also gives "-".
        text += number >= 1 && number <= words.size() ? words[number - 1] : "-";
        statement.remove_prefix(digits.size() + kClosing.size());
    }
    return text.append(statement);
}

}  // namespace Redadaz
