/*
 * Finds the user's language from the environment's locale variables and turns its code into an
 * English name through a fixed table.
 */
#include "platform/Language.h"

#include <cstdlib>
#include <map>

namespace Platform {

std::string LanguageOfLocale(std::string_view locale) {
    static const std::map<std::string_view, std::string_view> kNames{
        {"ar", "Arabic"},     {"cs", "Czech"},   {"da", "Danish"},     {"de", "German"},    {"el", "Greek"},
        {"es", "Spanish"},    {"fi", "Finnish"}, {"fr", "French"},     {"he", "Hebrew"},    {"hu", "Hungarian"},
        {"id", "Indonesian"}, {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},    {"nb", "Norwegian"},
        {"nl", "Dutch"},      {"pl", "Polish"},  {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},
        {"sv", "Swedish"},    {"th", "Thai"},    {"tr", "Turkish"},    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
        {"zh", "Chinese"}};
    // "pt_BR.UTF-8" is cut at "_" to "pt", and a list such as "de:fr" to "de". Without a separator
    // the whole text is the key. "en" is not in the table and gets its name from the fallback.
    const auto found = kNames.find(locale.substr(0, locale.find_first_of("_.@:")));
    return std::string(found != kNames.end() ? found->second : "English");
}

std::string DeviceLanguage() {
    // The first variable that is set and not empty decides, even if its language is unknown.
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* locale = std::getenv(variable); locale != nullptr && locale[0] != '\0') {
            return LanguageOfLocale(locale);
        }
    }
    return LanguageOfLocale("C");
}

}  // namespace Platform
