#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/Format.h"

namespace Redadaz {

/// Fills the placeholders of a phrase that has been translated already, so that each language orders its words itself.
class Combiner {
public:
    /// Replaces every "_{@}_".
    static std::string Combine(std::string_view statement, std::string_view word);
    /// Replaces "_{@1}_" by the first word, and so on. A number without a word becomes "-".
    static std::string Combine(std::string_view statement, const std::vector<std::string>& words);

    /// The numbered form, for values of any type.
    template <class... Values>
    requires(sizeof...(Values) > 1 || (std::is_arithmetic_v<Values> && ...)) static std::string
        Combine(std::string_view statement, const Values&... values) {
        return Combine(statement, std::vector<std::string>{Engine::Format("{}", values)...});
    }
};

}  // namespace Redadaz
