#pragma once

#include <string>
#include <string_view>

namespace Redadaz {

/// The English names of languages, and their codes. What is not known gives an empty text.
class LanguageCode {
public:
    /// Takes the name in any letter case.
    static std::string GetCode(std::string_view languageName);
    static std::string GetName(std::string_view languageCode);
    static bool IsValidCode(std::string_view languageCode) { return !GetName(languageCode).empty(); }
};

}  // namespace Redadaz
