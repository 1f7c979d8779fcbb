#pragma once

#include <string>
#include <string_view>

namespace Platform {

/// The English name of the language of a locale such as "pt_BR.UTF-8"; "English" for one that is not known.
std::string LanguageOfLocale(std::string_view locale);

/// The language in which the user's environment asks for messages.
std::string DeviceLanguage();

}  // namespace Platform
